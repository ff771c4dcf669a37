// The forgotten-password page answers before it looks the address up: the answer
// to a member's address is the one to anyone else's, and it does not wait for the
// member's link to be made and mailed. When too many resets wait, every address is
// told to come back, and none of those taken is lost.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <regex>
#include <thread>

#include "protocol/score_protocol.h"
#include "service/basics/hex.h"
#include "service/members/member_rules.h"
#include "service/site/web_pages.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

constexpr std::int64_t Now = 20000 * SecondsPerDay + 3600;
constexpr char MemberEmail[] = "medlem@example.se";

// A relay that holds every mail it is given until the test opens it (half a minute at most).
class HeldMailer final : public Mailer {
public:
    struct Mail {
        std::string to;
        std::string text;
        std::thread::id sender;
    };

    bool send(const std::string& to, const std::string&, const std::string& text,
              const std::string&) override {
        std::unique_lock lock(mutex_);
        mails_.push_back({to, text, std::this_thread::get_id()});
        changed_.notify_all();
        // Bounded, so that a page that waits for its mail fails its test instead of hanging it.
        changed_.wait_for(lock, 30s, [this] { return open_; });
        return true;
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // The mails asked for once there are `count`, or those there are after a while.
    std::vector<Mail> waitForMails(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 20s, [&] { return mails_.size() >= count; });
        return mails_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Mail> mails_;
    bool open_ = false;
};

class PasswordResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            storage->addMember(MemberEmail, emailKey(MemberEmail), hasher.hash("gammalt"), std::nullopt, 0));
        pages.listeningOn("127.0.0.1", 8080);
        // The visitor's form cookie and the form's token, from the page of the form.
        WebRequest open;
        open.method = "GET";
        open.path = ForgottenPasswordPath;
        const WebResponse form = pages.answer(open, Now);
        for (const auto& [name, value] : form.headers) {
            if (name == "Set-Cookie" && value.starts_with(std::string(FormCookie) + "="))
                cookie = value.substr(std::size(FormCookie), value.find(';') - std::size(FormCookie));
        }
        std::smatch token;
        ASSERT_TRUE(
            std::regex_search(form.body, token, std::regex("name=\"formtoken\" value=\"([0-9a-f]+)\"")));
        formToken = token[1];
        ASSERT_FALSE(cookie.empty());
    }
    void TearDown() override { mailer.open(); }  // nothing stays held when a test stops early

    WebRequest resetFor(const std::string& email) const {
        WebRequest request;
        request.method = "POST";
        request.path = ForgottenPasswordPath;
        request.fields = {{ForgottenPasswordField, email}, {"formtoken", formToken}};
        request.cookies = {{FormCookie, cookie}};
        request.client = "192.0.2.7";
        return request;
    }

    SqliteDatabase database;
    std::unique_ptr<Storage> storage = openStorage(database.address());
    PasswordHasher hasher{testHashCost()};
    ServiceSettings settings;
    Competition competition{Now / SecondsPerDay - 2};
    HeldMailer mailer;
    WebPages pages{*storage, hasher, settings, competition, &mailer};
    std::string cookie;
    std::string formToken;
};

TEST_F(PasswordResetTest, AMembersAddressIsAnsweredAsAnyOtherBeforeTheMembersLinkIsMailed) {
    const WebResponse stranger = pages.answer(resetFor("okand@example.se"), Now);
    // Asked on a thread of its own: an answer that waited for the held mail would never come.
    std::thread::id answering;
    auto asked = std::async(std::launch::async, [&] {
        answering = std::this_thread::get_id();
        return pages.answer(resetFor(MemberEmail), Now);
    });
    const auto answered = asked.wait_for(20s);
    mailer.open();
    ASSERT_EQ(answered, std::future_status::ready) << "the answer waited for the member's mail";
    const WebResponse member = asked.get();
    EXPECT_EQ(member.status, 303);
    EXPECT_EQ(member.status, stranger.status);
    EXPECT_EQ(member.body, stranger.body);
    EXPECT_EQ(member.headers, stranger.headers);
    EXPECT_EQ(member.headers, (decltype(member.headers){{"Location", "/getpass.asp?klart=lank"}}));

    // The resets are made in the order asked: by the member's mail, the stranger's address
    // has been looked up, and no mail went for it.
    const auto mails = mailer.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, MemberEmail);
    EXPECT_NE(mails[0].sender, answering);
    EXPECT_NE(mails[0].sender, std::this_thread::get_id());
    std::smatch link;
    ASSERT_TRUE(std::regex_search(
        mails[0].text, link, std::regex("http://127\\.0\\.0\\.1:8080/nyttlosenord/\\?token=([0-9a-f]+)")));
    EXPECT_EQ(storage->usePasswordReset(tokenHash(link[1]), Now + 60), storage->findMember(MemberEmail)->id);
}

TEST_F(PasswordResetTest, WithTooManyWaitingEveryAddressIsToldToComeBackAndNoneTakenIsLost) {
    // The first is taken and held at its mail; the queue behind it fills up.
    ASSERT_EQ(pages.answer(resetFor(MemberEmail), Now).status, 303);
    ASSERT_EQ(mailer.waitForMails(1).size(), 1u);
    for (std::size_t i = 0; i < MaxWaitingResets - 1; ++i)
        ASSERT_EQ(pages.answer(resetFor("okand" + std::to_string(i) + "@example.se"), Now).status, 303);
    ASSERT_EQ(pages.answer(resetFor(MemberEmail), Now).status, 303);  // the last place

    const WebResponse member = pages.answer(resetFor(MemberEmail), Now);
    const WebResponse stranger = pages.answer(resetFor("okand@example.se"), Now);
    EXPECT_EQ(member.status, 503);
    EXPECT_EQ(member.body, stranger.body);
    EXPECT_EQ(member.headers, stranger.headers);
    EXPECT_NE(member.body.find("Försök igen om en stund."), std::string::npos) << member.body;

    mailer.open();
    const auto mails = mailer.waitForMails(2);
    ASSERT_EQ(mails.size(), 2u) << "the member's reset in the last place was lost";
    EXPECT_EQ(mails[1].to, MemberEmail);
    // Once the queue has room again, the page takes resets again.
    EXPECT_EQ(pages.answer(resetFor(MemberEmail), Now).status, 303);
    EXPECT_EQ(mailer.waitForMails(3).size(), 3u);
}

}  // namespace

}  // namespace service
