#pragma once
// Stand-in for the platform's e-mail composer: the game draws the open mail (a presenter)
// and answers with Send or Cancel. Send saves the mail as a text file in the data folder's
// "outbox/", named from the time it was sent, never from its text. Main thread only.
#include <functional>
#include <string>

namespace platform {

class MailComposer {
public:
    struct Mail {
        std::string recipient, subject, body;
        bool html = false;
    };

    // Opens the composer with the mail, in place of one already open.
    static void Compose(const std::string& recipient, const std::string& subject, const std::string& body, bool html);
    static bool IsOpen();
    static const Mail& Last();   // the last mail composed
    static std::string LastSavedPath();   // "" until a mail is sent

    static void Send();
    static void Cancel();

    // Called by Compose once the mail is open; empty: nothing is drawn.
    static void SetPresenter(std::function<void()> presenter);
    static void ResetForTests();
};

} // namespace platform
