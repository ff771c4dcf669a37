/*
 * Tests ObjectList as a shared owner: an object counts in listCount the lists that hold it, and
 * the list that drops a dead object last destroys it. Tracked objects write their names to a log
 * when they are destroyed, which lets the tests check both the order left in a list and the order
 * of destruction. The last two tests build a World and check how it spreads its objects over the
 * global lists allObjects, dots, pills and butterflies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test_support.h"
#include "world/object_list.h"

namespace {

// An object that reports its destruction, so a test sees who deleted what.
struct Tracked : GameObject {
    // Keeps a reference to the log, so the log must outlive the object.
    Tracked(std::string tag, std::vector<std::string>& log) : name(std::move(tag)), destroyed(log) {}
    ~Tracked() override { destroyed.push_back(name); }
    std::string name;
    std::vector<std::string>& destroyed;
};

std::vector<std::string> namesIn(ObjectList& list) {
    std::vector<std::string> names;
    for (Tracked* object : membersOf<Tracked>(list)) names.push_back(object->name);
    return names;
}

class ObjectListTest : public GameTest {
protected:
    Tracked* make(const std::string& name) { return new Tracked(name, destroyed); }
    // Declared ahead of the lists, so it is destroyed after them and can still take the name of an
    // object that goes along with a list.
    std::vector<std::string> destroyed;
    ObjectList first;
    ObjectList second;
};

TEST_F(ObjectListTest, InsertAtFrontMiddleAndEndAndRefusesBeyondTheEnd) {
    Tracked* a = make("a");
    Tracked* b = make("b");
    Tracked* c = make("c");
    Tracked* d = make("d");
    EXPECT_TRUE(first.insertAt(b, 0));
    EXPECT_TRUE(first.insertAt(a, 0));
    EXPECT_TRUE(first.insertAt(d, first.count()));  // index = count appends
    EXPECT_TRUE(first.insertAt(c, 2));
    EXPECT_EQ(namesIn(first), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(first.count(), 4);

    Tracked* e = make("e");
    EXPECT_FALSE(first.insertAt(e, first.count() + 1));
    EXPECT_FALSE(first.insertAt(e, -1));
    // A refused insert must leave listCount alone, or the object would wait for a list that never
    // held it; e therefore still belongs to the test, which deletes it.
    EXPECT_EQ(e->listCount, 0);
    EXPECT_EQ(first.count(), 4);
    EXPECT_EQ(a->listCount, 1);
    delete e;
}

TEST_F(ObjectListTest, RemoveAtUnlinksWithoutDestroyingAndRefusesOutOfRange) {
    EXPECT_EQ(first.removeAt(0), nullptr);  // empty
    Tracked* a = make("a");
    first.insertAt(a, 0);
    EXPECT_EQ(first.removeAt(1), nullptr);
    EXPECT_EQ(first.removeAt(-1), nullptr);
    EXPECT_EQ(first.removeAt(0), a);
    EXPECT_EQ(first.count(), 0);
    first.rewind();
    EXPECT_EQ(first.next(), nullptr);  // a walk over an empty list ends at once
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(a->listCount, 1);  // left to the caller

    Tracked* b = make("b");
    Tracked* c = make("c");
    // Each goes in at index 0, so inserting c, b, a gives the order a, b, c.
    for (Tracked* object : {c, b, a}) first.insertAt(object, 0);
    EXPECT_EQ(first.removeAt(2), c);  // the last node
    EXPECT_EQ(first.removeAt(0), a);  // the head
    EXPECT_EQ(namesIn(first), (std::vector<std::string>{"b"}));
    first.insertAt(a, 1);
    EXPECT_EQ(namesIn(first), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(first.removeAt(0), b);
    // Empties the list before the deletes; a node left behind would point at a freed object.
    first.removeAt(0);
    delete a;
    delete b;
    delete c;
}

TEST_F(ObjectListTest, TheLastListToDropADeadObjectDestroysItInEitherOrder) {
    // Both rounds share the two lists, so each round has to leave them empty for the next.
    for (const bool firstPurgedFirst : {true, false}) {
        SCOPED_TRACE(firstPurgedFirst ? "first list purged first" : "second list purged first");
        destroyed.clear();
        Tracked* dot = make("dot");
        first.insertAt(dot, 0);
        second.insertAt(dot, 0);
        ASSERT_EQ(dot->listCount, 2);
        dot->dead = true;
        ObjectList& early = firstPurgedFirst ? first : second;
        ObjectList& late = firstPurgedFirst ? second : first;
        early.purgeDead();
        EXPECT_TRUE(destroyed.empty());
        // The first purge lowers the count from 2 to 1 and keeps the object; the second drops the
        // last hold and destroys it.
        EXPECT_EQ(dot->listCount, 1);
        EXPECT_EQ(early.count(), 0);
        late.purgeDead();
        EXPECT_EQ(destroyed, (std::vector<std::string>{"dot"}));
        EXPECT_EQ(late.count(), 0);
    }
}

TEST_F(ObjectListTest, PurgeRemovesEveryDeadRunAndKeepsTheLivingInOrder) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    std::vector<Tracked*> objects;
    for (const auto& name : names) {
        objects.push_back(make(name));
        first.insertAt(objects.back(), first.count());
    }
    first.purgeDead();  // all alive: nothing changes
    EXPECT_EQ(namesIn(first), names);
    for (const int index : {0, 1, 3, 5})
        objects[index]->dead = true;  // a run at the front, one inside, the end
    first.purgeDead();
    EXPECT_EQ(namesIn(first), (std::vector<std::string>{"c", "e"}));
    // Destruction follows list order, front to back.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "b", "d", "f"}));
    first.clear();
    EXPECT_EQ(first.count(), 0);
    // clear releases the living too: c and e join the four already gone.
    EXPECT_EQ(destroyed.size(), names.size());
}

TEST_F(ObjectListTest, APurgeAfterACleanOneStillDropsWhatDiedOrCameInDeadSince) {
    using Names = std::vector<std::string>;
    Tracked* a = make("a");
    Tracked* b = make("b");
    first.insertAt(a, 0);
    first.insertAt(b, 1);
    first.purgeDead();
    first.purgeDead();  // nothing died in between
    EXPECT_EQ(namesIn(first), (Names{"a", "b"}));
    // The flag is set directly on the object and the list is not told, so a purge can't take an
    // earlier clean pass as proof that nothing is dead.
    b->dead = true;
    first.purgeDead();
    EXPECT_EQ(namesIn(first), (Names{"a"}));
    Tracked* late = make("late");
    late->dead = true;  // dead before it is put in, and before the list's last purge
    // Purges while late is dead but in no list yet, so the flag is older than both this purge and
    // the insert.
    first.purgeDead();
    first.insertAt(late, 1);
    first.purgeDead();
    EXPECT_EQ(namesIn(first), (Names{"a"}));
    // A death purged from another list first is still found here.
    second.insertAt(a, 0);
    a->dead = true;
    second.purgeDead();
    first.purgeDead();
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(destroyed, (Names{"b", "late", "a"}));
}

TEST_F(ObjectListTest, RegistrationPutsEachCategoryInItsListsAndPlaces) {
    World world;
    ASSERT_TRUE(world.assembled);
    // Drawing order: the four pills, the 98 dots, the penguin.
    const auto everything = membersOf<GameObject>(allObjects);
    // 4 pills + 98 dots + 1 penguin = 103, so the dots start at index 4 and the penguin is at 102.
    ASSERT_EQ(everything.size(), 103u);
    EXPECT_NE(dynamic_cast<PowerPill*>(everything[0]), nullptr);
    EXPECT_NE(dynamic_cast<Dot*>(everything[4]), nullptr);
    EXPECT_EQ(everything[102], player);
    EXPECT_EQ(player->listCount, 1);

    // Dots and pills stand in the reverse of their creation order, in both lists.
    const auto dotList = membersOf<Dot>(dots);
    // Each new dot goes in at the front, so the last one created heads the list.
    EXPECT_EQ(dotList.front()->position.x, 298.0f);  // the last dot of the layout
    EXPECT_EQ(dotList.front()->position.y, 230.0f);
    EXPECT_EQ(dotList.back()->position.x, 57.0f);  // the first
    EXPECT_EQ(dotList.front(), everything[4]);
    EXPECT_EQ(dotList.front()->listCount, 2);
    const auto pillList = membersOf<PowerPill>(pills);
    EXPECT_EQ(pillList.front()->position.y, 229.0f);
    EXPECT_EQ(pillList.front()->position.x, 318.0f);

    // Butterflies go to the end of the drawing order and the front of their own list.
    std::vector<Butterfly*> released;
    for (int i = 0; i < 2; ++i) {
        released.push_back(new Butterfly({world.butterflySprites[0].get(), world.butterflySprites[1].get(),
                                          world.butterflySprites[2].get(), world.butterflySprites[3].get()},
                                         frameSurface));
        ASSERT_TRUE(world.registerObject(ObjectCategory::Butterfly, released.back()));
    }
    const auto drawing = membersOf<GameObject>(allObjects);
    EXPECT_EQ(drawing[103], released[0]);
    EXPECT_EQ(drawing[104], released[1]);
    EXPECT_EQ(membersOf<Butterfly>(butterflies), (std::vector<Butterfly*>{released[1], released[0]}));
    EXPECT_EQ(released[0]->listCount, 2);
}

TEST_F(ObjectListTest, ClearingOnlyTheDrawingListDestroysOnlyThePenguin) {
    World world;
    ASSERT_TRUE(world.assembled);
    allObjects.clear();
    EXPECT_EQ(allObjects.count(), 0);
    ASSERT_EQ(dots.count(), 98);
    for (Dot* dot : membersOf<Dot>(dots)) {
        // clear marks what it drops as dead and gives up its own hold, so a dot goes from 2 lists
        // to 1 and waits for its own list's purge. The penguin was in the drawing list alone.
        EXPECT_TRUE(dot->dead);
        EXPECT_EQ(dot->listCount, 1);
    }
    dots.purgeDead();
    pills.purgeDead();
    EXPECT_EQ(dots.count(), 0);
    EXPECT_EQ(pills.count(), 0);
}

}  // namespace
