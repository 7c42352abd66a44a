#pragma once
// The share button. So far only the base of its links (the invitation's id is appended).
#include <string>

class ShareButton {
public:
    static inline std::string url = "https://www.tavrosk.com/store/invitation.php?share=";
};
