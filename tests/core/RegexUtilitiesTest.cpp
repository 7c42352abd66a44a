/*
 * Runs the e-mail check over accepted and refused addresses, then looks at its two side effects. A
 * domain that cannot be converted sets a flag on the shared RegexUtilities::util object, and text
 * that cannot be matched at all writes an exception to the engine log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Debug.h"
#include "support/LogCapture.h"
#include "core/RegexUtilities.h"
#include "engine/Log.h"

using QVStandardExt::RegexUtilities;

TEST(RegexUtilitiesTest, AcceptsAndRefusesAddresses) {
    struct Case {
        std::string address;
        bool valid;
    };
    // Two literals need care. The ü address is split in two because the c after \xBC would
    // otherwise be read as another hex digit. The last one passes its length, 17, because a plain
    // C string would end at the embedded zero and test just "js@pro". A label of 64 letters is one
    // over the limit of 63.
    const std::vector<Case> cases = {
        {"david.jones@proseware.com", true},
        {"d.j@server1.proseware.com", true},
        {"js#internal@proseware.com", true},
        {"j_9@[129.126.118.1]", true},
        {"js@proseware.com9", true},
        {"\"j\\\"s\\\"\"@proseware.com", true},
        {"Upper.Case@Example.ORG", true},
        {"js@contoso.\xE4\xB8\xAD\xE5\x9B\xBD", true},            // contoso.中国
        {"Anna@B\xC3\xBC" "cher.Example", true},                   // capitals in a non-ASCII label
        {"", false},
        {"plainaddress", false},
        {"j.@server1.proseware.com", false},
        {"j..s@proseware.com", false},
        {"js*@proseware.com", false},
        {"js@proseware..com", false},
        {"js@proseware", false},
        {"js@proseware.com-", false},
        {"a@b@c.com", false},
        {"js@" + std::string(64, 'a') + ".com", false},          // label too long for IDNA
        {"js@[129.126.118]", false},
        {"j\xFFs@proseware.com", false},                           // not UTF-8
        {std::string("js@pro\0seware.com", 17), false},
    };
    DebugLogCapture log;
    for (const auto& c : cases) EXPECT_EQ(RegexUtilities::IsValidEmail(c.address), c.valid) << c.address;
}

TEST(RegexUtilitiesTest, FailedDomainConversionSetsTheSharedFlag) {
    EXPECT_FALSE(RegexUtilities::IsValidEmail("js@" + std::string(64, 'a') + ".com"));
    EXPECT_TRUE(RegexUtilities::util.invalid);
    EXPECT_TRUE(RegexUtilities::IsValidEmail("js@proseware.com"));
    // The flag describes the latest call and not the past, so it must be read before another
    // address is checked.
    EXPECT_FALSE(RegexUtilities::util.invalid);
}

TEST(RegexUtilitiesTest, MatchFailureIsLoggedToTheEngineLog) {
    DebugLogCapture log;
    Debug::Enable = false;   // the library writes to the engine log whatever the switch says
    EXPECT_FALSE(RegexUtilities::IsValidEmail("j\xFFs@proseware.com"));
    // Bytes that are not UTF-8 lead to a plain false for the caller plus exactly one log entry; no
    // exception gets out.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, engine::LogType::Exception);
}
