#pragma once
// The invitation page. So far only the base of its links (the invitation's id is appended).
#include <string>

class InvitePage {
public:
    static inline std::string url = "https://www.tavrosk.com/store/invitation.php?invite=";
};
