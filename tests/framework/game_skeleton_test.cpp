// The game skeleton: client list, views, tick order, and the game's classes made through their
// class records (stand-ins for the game's own world, client and widgets).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/lgame.h"
#include "game/lgameclient.h"
#include "game/lgameclientview.h"
#include "game/lgameleaf.h"
#include "game/lgameworld.h"
#include "tarko/platform/lmemory.h"

using namespace Tarko_lib;

namespace {

// Kept short enough to stay inside the strings themselves, and reserved up front, so that the
// log does not disturb the allocator's byte count.
std::vector<std::string> g_calls;

// The game's world: made through its class record by the game that owns it.
class StandInWorld : public lRTTI<StandInWorld, lGameWorld, lCLSID<0x8B0732FEu, 0x4CA4, 0x494F, 0x12345678ll>, 0> {
public:
    void Init() override { g_calls.push_back("world.Init"); }
    void Deinit() override { g_calls.push_back("world.Deinit"); }
    void BeginPlay() override { g_calls.push_back("world.BeginPlay"); }
    void EndPlay() override { g_calls.push_back("world.EndPlay"); }
    void Tick(float dt) override {
        g_calls.push_back("world.Tick");
        m_time += dt;
    }
    void RenderClientView(lGameClientView*, unsigned int, lrCamera*) override {}

    float m_time = 0.0f;
};

class StandInGame : public lGame {
public:
    explicit StandInGame(bool withWorld) {
        if (withWorld) {
            // Allocate supplies memory for the class of the record, and the factory builds the
            // object in it. The factory returns an lObject pointer, which the cast turns back into
            // the world's own type.
            lClass* record = StandInWorld::StaticClass();
            m_world = static_cast<StandInWorld*>(record->m_classConstructor(lObject::Allocate(record, nullptr, nullptr)));
        }
    }
    // Runs before lGame's own destructor, so the world is already gone when the clients still in
    // the game are removed. Without a world this deletes null, which does nothing.
    ~StandInGame() override { delete m_world; }
    lGameWorld* GetWorld() override { return m_world; }

    StandInWorld* m_world = nullptr;
};

class StandInClient : public lGameClient {
public:
    // The tests use one-letter names to keep the log lines short: "a.ClientDeinit" is 14
    // characters, which the common string classes hold without a heap block.
    explicit StandInClient(const char* name) : m_name(name) {}
    void ClientInit() override { g_calls.push_back(m_name + ".ClientInit"); }
    void ClientDeinit() override { g_calls.push_back(m_name + ".ClientDeinit"); }
    void Tick(float) override { g_calls.push_back(m_name + ".Tick"); }
    void Render() override {}
    void RenderLeafs(lGameRenderContext*, lGameLeaf**, int) override {}

    std::string m_name;
};

// A widget base shaped like the framework's: tree links first, then the game leaf.
template <class T>
struct StandInTreeNode {
    T* m_parent = nullptr;
    T* m_nextSibling = nullptr;
    T* m_firstChild = nullptr;
};

// The second argument of lRTTI is the base class and also the parent that the class record names.
// With several bases, pointers to different bases of one object may differ, so casts between
// lObject and the widget must be static_cast, which adjusts the address.
class StandInWidget : public StandInTreeNode<StandInWidget>,
                      public lRTTI<StandInWidget, lGameLeaf, lCLSID<0xD7F1A20Bu, 0x20AA, 0x4CDB, 0x1ll>, 0> {
public:
    virtual void Tick(float) { g_calls.push_back("widget.Tick"); }
    unsigned int m_widgetFlags = 0;
};

// A second base with a virtual table of its own, as the game's widgets have.
class StandInSlots {
public:
    virtual ~StandInSlots() {}
    virtual int SlotCount() const { return m_slots; }
    // The grid widget overrides SlotCount to give its 81 cells and leaves this at 5, so a test can
    // tell the override from the base's own value.
    int m_slots = 5;
};

// A game widget: registered by this file and built in place by its factory.
class StandInGridWidget : public lRTTI<StandInGridWidget, StandInWidget, lCLSID<0, 0, 0, 0>, 0>,
                          public StandInSlots {
public:
    void Tick(float) override { g_calls.push_back("grid.Tick"); }
    int SlotCount() const override { return m_cells; }
    int m_cells = 81;
};

L_REGISTER_CLASS(StandInWorld);
L_REGISTER_CLASS(StandInWidget);
L_REGISTER_CLASS(StandInGridWidget);

class GameSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        // clear keeps the capacity, so a test can log up to 64 calls before the vector needs new
        // memory.
        g_calls.reserve(64);
        lLibrary::GetTransientLibrary();  // made once, on the first object: not part of any count
    }
};

} // namespace

TEST_F(GameSkeletonTest, ClassesOfTheSkeletonAreRegistered) {
    struct Case {
        lClass* record;
        const char* name;
        lGUID guid;
        // Whether the record has a factory. lGameWorld has none, so a world is made through a
        // derived class such as StandInWorld.
        bool factory;
    };
    const Case cases[] = {
        {lGameClientView::StaticClass(), "Tarko_lib::lGameClientView",
         lGUID(0xE6EB3E38u, 0xFA94, 0x4A48, 0xB4761A743B84548Eull), true},
        {lGameLeaf::StaticClass(), "Tarko_lib::lGameLeaf", lGUID(0xE529B555u, 0xCC6C, 0x4FFE, 0xA505F1F5ACDC055Cull),
         true},
        {lGameWorld::StaticClass(), "Tarko_lib::lGameWorld", lGUID(0x886B5F1Bu, 0x2D3C, 0x4C6D, 0xB6847767788F3326ull),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.record->m_className, c.name);
        EXPECT_EQ(c.record->m_guid, c.guid) << c.name;
        EXPECT_EQ(c.record->m_superClass, lObject::StaticClass()) << c.name;
        EXPECT_EQ(c.record->m_classConstructor != nullptr, c.factory) << c.name;
        bool listed = false;
        // Walks the linked list of class records; one that exists but was not linked in would pass
        // the checks above and fail here.
        for (lClass* r = lClass::s_classHead; r; r = r->m_nextClass) listed |= r == c.record;
        EXPECT_TRUE(listed) << c.name;
    }
    EXPECT_EQ(StandInWorld::StaticClass()->m_superClass, lGameWorld::StaticClass());
    EXPECT_EQ(StandInGridWidget::StaticClass()->m_superClass, StandInWidget::StaticClass());
    EXPECT_EQ(StandInWidget::StaticClass()->m_superClass, lGameLeaf::StaticClass());
}

TEST_F(GameSkeletonTest, WidgetIsBuiltCompleteInPlaceByItsFactory) {
    lClass* record = StandInGridWidget::StaticClass();
    // Given null memory the factory builds nothing and returns null.
    EXPECT_EQ(record->m_classConstructor(nullptr), nullptr);

    int bytesBefore = memStats.actualSize;
    void* memory = lObject::Allocate(record, nullptr, nullptr);
    EXPECT_EQ(memStats.actualSize - bytesBefore, (int)sizeof(StandInGridWidget));
    lObject* object = record->m_classConstructor(memory);
    ASSERT_NE(object, nullptr);
    StandInGridWidget* grid = static_cast<StandInGridWidget*>(object);
    EXPECT_EQ(static_cast<void*>(grid), memory);

    // Both virtual tables, the tree links and the members are in place.
    EXPECT_EQ(object->Class(), record);
    StandInWidget* widget = grid;
    widget->Tick(0.1f);
    EXPECT_EQ(g_calls, std::vector<std::string>{"grid.Tick"});
    StandInSlots* slots = grid;
    // The 81 is the grid's m_cells, reached through a StandInSlots pointer. That takes a second
    // virtual table that is set up and adjusts the object's address; 5 would be the base's own
    // answer.
    EXPECT_EQ(slots->SlotCount(), 81);
    EXPECT_EQ(grid->m_parent, nullptr);
    EXPECT_EQ(grid->m_firstChild, nullptr);
    EXPECT_EQ(grid->m_widgetFlags, 0u);
    EXPECT_EQ(grid->m_slots, 5);
    EXPECT_EQ(object->m_library, lLibrary::s_transientLibrary);

    // Deleting through a base pointer has to run the whole chain of destructors and free the block
    // that Allocate gave; the byte count returns to its start only if that block is released in
    // full.
    lGameLeaf* leaf = grid;
    delete leaf;
    EXPECT_EQ(memStats.actualSize, bytesBefore);
}

TEST_F(GameSkeletonTest, TickRunsClientsInOrderThenTheWorld) {
    StandInGame game(true);
    StandInClient a("a"), b("b");
    game.AddClient(&a);
    game.AddClient(&b);
    g_calls.clear();

    game.Tick(0.25f);
    game.Tick(0.25f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Tick", "b.Tick", "world.Tick", "a.Tick", "b.Tick", "world.Tick"}));
    EXPECT_FLOAT_EQ(game.m_world->m_time, 0.5f);

    // Without a world only the clients tick.
    StandInGame empty(false);
    StandInClient c("c");
    empty.AddClient(&c);
    g_calls.clear();
    empty.Tick(0.25f);
    EXPECT_EQ(g_calls, std::vector<std::string>{"c.Tick"});
    // The clients are declared after their games and so are destroyed before them. They have to
    // leave here, or the game's destructor would call clients that no longer exist.
    empty.RemoveClient(&c);
    game.RemoveClient(&a);
    game.RemoveClient(&b);
}

// A client whose tick does something to the game's clients.
class ActingClient : public StandInClient {
public:
    using StandInClient::StandInClient;
    void Tick(float dt) override {
        // Logs its turn before acting, so the line is there even when the action takes this client
        // out of the game. The test of m_action is needed because calling an empty std::function
        // throws.
        StandInClient::Tick(dt);
        if (m_action) m_action();
    }
    std::function<void()> m_action;
};

TEST_F(GameSkeletonTest, ClientsLeavingDuringATickMakeNoOtherMissItsTurn) {
    struct Case {
        const char* name;
        // An index into a, b and c, the array that the action gets as its second argument.
        int actor;  // whose tick acts
        std::function<void(StandInGame&, ActingClient*)> action;
        std::vector<std::string> ticks;
    };
    const Case cases[] = {
        {"a client leaves during its own tick", 0, [](StandInGame& g, ActingClient* c) { g.RemoveClient(&c[0]); },
         {"a.Tick", "b.Tick", "c.Tick"}},
        {"an earlier client leaves", 1, [](StandInGame& g, ActingClient* c) { g.RemoveClient(&c[0]); },
         {"a.Tick", "b.Tick", "c.Tick"}},
        {"a later client leaves", 0, [](StandInGame& g, ActingClient* c) { g.RemoveClient(&c[1]); },
         {"a.Tick", "c.Tick"}},
        {"a client leaves with the one before it", 1,
         [](StandInGame& g, ActingClient* c) {
             // While b ticks at index 1, the list shrinks from a, b, c to c alone, so c moves from
             // index 2 to index 0 and must still get its turn.
             g.RemoveClient(&c[0]);
             g.RemoveClient(&c[1]);
         },
         {"a.Tick", "b.Tick", "c.Tick"}},
        {"a client leaves and joins again", 0,
         [](StandInGame& g, ActingClient* c) {
             // The client moves from the front of the list to the end, behind c. It has had its
             // turn and must not tick a second time.
             g.RemoveClient(&c[0]);
             g.AddClient(&c[0]);
         },
         {"a.Tick", "b.Tick", "c.Tick"}},
        {"a client joins: it first ticks in the next tick", 0,
         [](StandInGame& g, ActingClient*) {
             // Static because the game's destructor still removes this client after the action has
             // returned; a plain local would be gone by then.
             static ActingClient d("d");
             g.AddClient(&d);
         },
         {"a.Tick", "b.Tick", "c.Tick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActingClient clients[3] = {ActingClient("a"), ActingClient("b"), ActingClient("c")};
        StandInGame game(true);  // gone first: it removes the clients still in it
        for (ActingClient& client : clients) game.AddClient(&client);
        bool acted = false;
        clients[c.actor].m_action = [&] {
            // If a tick reached the actor twice, the second turn would be logged but would change
            // nothing more in the client list.
            if (acted) return;  // once
            acted = true;
            c.action(game, clients);
        };
        g_calls.clear();
        game.Tick(0.1f);
        std::vector<std::string> expected = c.ticks;
        expected.push_back("world.Tick");
        std::vector<std::string> ticks;
        // Joining and leaving log ClientInit and ClientDeinit in between, so only the Tick lines
        // are compared, the world's among them.
        for (const std::string& call : g_calls)
            if (call.find(".Tick") != std::string::npos) ticks.push_back(call);
        EXPECT_EQ(ticks, expected);
    }
}

TEST_F(GameSkeletonTest, AddingGivesAViewOnceAndRemovingTakesItBack) {
    StandInGame game(true);
    StandInClient a("a"), b("b"), stranger("s");
    EXPECT_EQ(a.GetGame(), nullptr);
    EXPECT_EQ(a.GetClientView(), nullptr);

    int bytesBefore = memStats.actualSize;
    game.AddClient(&a);
    lGameClientView* view = a.GetClientView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Class(), lGameClientView::StaticClass());
    EXPECT_EQ(view->GetClient(), &a);
    EXPECT_EQ(a.GetGame(), &game);

    // A second add changes nothing.
    game.AddClient(&a);
    game.AddClient(&b);
    EXPECT_EQ(a.GetClientView(), view);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.ClientInit", "b.ClientInit"}));
    ASSERT_EQ(game.m_clientList.Size(), 2);

    // A client that was never added is left alone.
    g_calls.clear();
    game.RemoveClient(&stranger);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(game.m_clientList.Size(), 2);

    game.RemoveClient(&a);
    EXPECT_EQ(g_calls, std::vector<std::string>{"a.ClientDeinit"});
    EXPECT_EQ(a.GetGame(), nullptr);
    EXPECT_EQ(a.GetClientView(), nullptr);
    ASSERT_EQ(game.m_clientList.Size(), 1);
    EXPECT_EQ(game.m_clientList(0), &b);
    // The list gives back storage as it shrinks. The byte count at the end relies on this: the
    // game is still alive there, so its empty list may hold no memory.
    EXPECT_EQ(game.m_clientList.m_reservedSize, 1);

    // A removed client can join again with a new view.
    game.AddClient(&a);
    // Only checked for null, since the new view may lie at the old one's address. The client
    // itself joins at the end, behind b, and does not get its old place back.
    EXPECT_NE(a.GetClientView(), nullptr);
    EXPECT_EQ(game.m_clientList(1), &a);
    game.RemoveClient(&b);
    game.RemoveClient(&a);
    EXPECT_EQ(game.m_clientList.Size(), 0);
    EXPECT_EQ(memStats.actualSize, bytesBefore);  // every view given back
}

TEST_F(GameSkeletonTest, DestroyingTheGameRemovesItsClientsInOrder) {
    StandInClient a("a"), b("b"), c("c");
    {
        // The inner block destroys the game while its clients still exist, which the destructor
        // needs in order to call ClientDeinit on them.
        StandInGame game(true);
        game.AddClient(&a);
        game.AddClient(&b);
        game.AddClient(&c);
        // The log is cleared after b has left, so a second ClientDeinit for b from the destructor
        // would show up below.
        game.RemoveClient(&b);
        g_calls.clear();
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.ClientDeinit", "c.ClientDeinit"}));
    EXPECT_EQ(a.GetGame(), nullptr);
    EXPECT_EQ(c.GetClientView(), nullptr);
}

TEST_F(GameSkeletonTest, ProgramDrivesTheWorldThroughTheGame) {
    // The order a program follows: add the client, initialise the world, tick, play, stop,
    // remove the client, delete the game (which deletes its world).
    int bytesBefore = memStats.actualSize;
    StandInGame* game = new StandInGame(true);
    StandInClient* client = new StandInClient("c");
    game->AddClient(client);
    game->GetWorld()->Init();
    // Comes before BeginPlay: the game ticks its world whether or not play has begun.
    game->Tick(0.5f);
    game->GetWorld()->BeginPlay();
    game->GetWorld()->EndPlay();
    game->RemoveClient(client);
    // Deleted only after it has left the game, whose list holds a plain pointer to it.
    delete client;
    delete game;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.ClientInit", "world.Init", "c.Tick", "world.Tick", "world.BeginPlay",
                                                 "world.EndPlay", "c.ClientDeinit"}));
    EXPECT_EQ(memStats.actualSize, bytesBefore);
}
