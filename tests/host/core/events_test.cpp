#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/subjects.h"
#include "tests/host/support/host_world.h"

namespace Tavrin {
namespace {

namespace Events = Client::Events;

class EventsTest : public test::HostTest {
protected:
    void SetUp() override { Events::Subscribe<Event::GameEventDispatcher>(); }

    std::vector<std::string> heard_;
};

struct Listener {
    void A(Value) { heard->push_back("A"); }
    void B(Value) { heard->push_back("B"); }
    std::vector<std::string>* heard;
};

TEST_F(EventsTest, ConsoleJoinsArraysWithCommasAndPrefixesEachLevel) {
    Client::Console::WriteLine(Objects{1, "two", 3.5});
    Client::Console::WriterWarning(Objects{"a", "b"});
    Client::Console::WriteErrorFormat("{1}-{0}", {"x", 7});
    EXPECT_NE(log_.text().find("[INFO] 1,two,3.5\n"), std::string::npos) << log_.text();
    EXPECT_NE(log_.text().find("[WARNING] a,b\n"), std::string::npos);
    EXPECT_NE(log_.text().find("[ERROR] 7-x\n"), std::string::npos);
}

TEST_F(EventsTest, NewestHearsFirstAndOneShotsHearOnce) {
    Listener one{&heard_}, two{&heard_};
    Events::Register("e", {&one, &Listener::A});
    Events::Once("e", {&two, &Listener::B});
    Events::Register("e", Events::Callback([this](Value data) { heard_.push_back("C" + data.ToText()); }));
    Events::Notify("e", 5);
    Events::Notify("e", 6);
    EXPECT_EQ(heard_, (std::vector<std::string>{"C5", "B", "A", "C6", "A"}));
    EXPECT_EQ(LogCount("[INFO] [NOTIFLY EVENT]e [EVENT DATA]:5"), 1);
}

TEST_F(EventsTest, AOneShotThatRaisesItsOwnEventIsNotHeardAgainInsideIt) {
    int depth = 0;
    Events::Once("e", Events::PlainCallback(&heard_, [this, &depth] {
                     heard_.push_back("once");
                     if (++depth < 3) Events::Notify("e");
                 }));
    Events::Notify("e");
    EXPECT_EQ(heard_, std::vector<std::string>{"once"});
}

TEST_F(EventsTest, UnregisterFindsTheCallbackByItsObjectAndFunction) {
    Listener one{&heard_}, other{&heard_};
    Events::Register("e", {&one, &Listener::A});
    Events::Register("e", {&one, &Listener::A});
    Events::Unregister("e", {&other, &Listener::A});  // the same function on another object is someone else
    Events::Unregister("e", Events::Callback(&one, &Listener::A));
    Events::Notify("e");
    EXPECT_EQ(heard_, std::vector<std::string>{"A"});

    heard_.clear();
    const auto plain = [this] { heard_.push_back("plain"); };
    Events::Register("p", Events::PlainCallback(plain));
    Events::Unregister("p", Events::PlainCallback(plain));
    Events::Notify("p");
    EXPECT_TRUE(heard_.empty());
}

TEST_F(EventsTest, ListenersThatThrowOrChangeTheListMidWalkNeitherStopNorRepeatIt) {
    Listener a{&heard_};
    Events::Register("e", {&a, &Listener::A});  // oldest: removed by the newest below
    Events::Register("e", Events::Callback([](Value) { throw std::runtime_error("boom"); }));
    Events::Register("e", Events::Callback(&heard_, [this](Value) {
                         heard_.push_back("self");
                         Events::Unregister("e", Events::Callback(&heard_, [](Value) {}));
                     }));
    Events::Register("e", Events::Callback(&a, [this, &a](Value) {
                         heard_.push_back("remover");
                         Events::Unregister("e", {&a, &Listener::A});
                         Events::Register("e", Events::Callback([this](Value) { heard_.push_back("late"); }));
                     }));
    Events::Notify("e");
    EXPECT_EQ(heard_, (std::vector<std::string>{"remover", "self"}));
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: boom"), 1);
    heard_.clear();
    Events::Notify("e");
    EXPECT_EQ(heard_, (std::vector<std::string>{"late", "remover", "self"}));
    expected_exceptions_ = 2;  // the listener that throws, once each notification
}

TEST_F(EventsTest, TypedRegistrationsCastTheDataAndFailOnAnother) {
    Events::Register<int>(Action<void(int)>([this](int n) { heard_.push_back(std::to_string(n)); }));
    Events::Notify("int", 42);
    Events::Notify("int", "not a number");
    EXPECT_EQ(heard_, std::vector<std::string>{"42"});
    EXPECT_EQ(LogCount("[ERROR] Tavrin::InvalidCastException"), 1) << log_.text();
    expected_exceptions_ = 1;  // the cast that failed
}

struct Scored : GameEventArgs<Scored> {};

TEST_F(EventsTest, ClearingTheBusLeavesOnlyTheLogUntilADispatcherReturns) {
    Events::Register("a", Events::PlainCallback([this] { heard_.push_back("a"); }));
    Events::Register("b", Events::PlainCallback([this] { heard_.push_back("b"); }));
    Event::EventSystem::instance().Clear("");
    Events::Notify("a");
    Events::Register("a", Events::PlainCallback([this] { heard_.push_back("again"); }));
    Events::Clear();
    Events::Notify("a");
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(LogCount("[NOTIFLY EVENT]a"), 2);
    EXPECT_THROW(Events::Subscribe(Class::Of<Scored>()), InvalidCastException) << "no handle";
    const auto dispatcher = Events::Subscribe(Class::Of<Event::GameEventDispatcher>());
    Events::Register("a", Events::PlainCallback([this] { heard_.push_back("back"); }));
    Events::Notify("a");
    EXPECT_EQ(heard_, std::vector<std::string>{"back"});
    Events::Unsubscribe(Class::Of<Event::GameEventDispatcher>());
    Events::Notify("a");
    EXPECT_EQ(heard_, std::vector<std::string>{"back"}) << "its handle has left the bus";
    EXPECT_EQ(dynamic_cast<Event::GameEventDispatcher&>(*dispatcher).handles.size(), 1u) << "undisposed";
}

TEST_F(EventsTest, SubjectsHandOutTheirParametersInOrderAndStopOnAFailure) {
    std::vector<std::string> read;
    const auto reader = [&](std::shared_ptr<Scored> event) {
        read.push_back(std::to_string(event->GetEventData<int>()));
        read.push_back(event->GetEventData<std::string>());
        read.push_back(event->GetEventData<std::string>().empty() ? "none" : "more");
    };
    Scored::Subscribe(Scored::Callback(&read, reader));
    Scored::ExecuteSubscribe(Objects{7, "seven"});
    EXPECT_EQ(read, (std::vector<std::string>{"7", "seven", "none"}));

    Scored::Subscribe(Scored::Callback([](std::shared_ptr<Scored>) { throw std::runtime_error("subject"); }));
    Scored::Unsubscribe(Scored::Callback(&read, reader));
    read.clear();
    EXPECT_THROW(Scored::ExecuteSubscribe(Objects{1}), std::runtime_error);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(LogCount("[INFO] std::runtime_error: subject"), 2);  // by the subscription, then the channel
}

}  // namespace
}  // namespace Tavrin
