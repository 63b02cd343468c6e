/*
 * Checks which contact and trigger reports the physics world sends to behaviours, at which step
 * and how many times. The tests build small scenes with the fixture's helpers, usually put a
 * ContactProbe on the objects of interest, advance by whole steps and compare the probe's counters
 * with exact numbers. A probe has to be attached before the step in which a contact begins, or
 * that enter goes unheard. Later tests disturb a running contact: they destroy objects inside
 * hooks, switch parts off, change layers or body types, or let a body sleep.
 */
#include <algorithm>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {
// A probe's event list mixes all its partners, so tests with several neighbours count one exact
// text, such as "CollisionEnter:top".
int CountOf(const std::vector<std::string>& events, const std::string& what) {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
}
}  // namespace

// The box starts with its lower face at y = 0, level with the top of the ground, so the contact
// begins in the very first step. Each later step adds one stay: 1 + 99 steps give one enter and 99
// stays.
TEST_F(PhysicsTest, ContactBeginsStaysEveryStepAndEnds) {
    GameObject* ground = Ground();
    GameObject* box = Box("box", {0, 0.5f}, {1, 1}, true);  // resting on the ground
    auto* onGround = ground->AddComponent<ContactProbe>();
    auto* onBox = box->AddComponent<ContactProbe>();
    Steps(1);
    EXPECT_EQ(onBox->collisionEnter, 1);
    EXPECT_EQ(onBox->collisionStay, 0) << "no stay in the step a contact begins";
    Steps(99);  // it falls asleep meanwhile and still touches
    EXPECT_FALSE(box->GetComponent<Rigidbody2D>()->IsAwake());
    for (auto* probe : {onGround, onBox}) {
        EXPECT_EQ(probe->collisionEnter, 1);
        EXPECT_EQ(probe->collisionStay, 99);
        EXPECT_EQ(probe->collisionExit, 0);
        EXPECT_EQ(probe->triggerEnter + probe->triggerStay + probe->triggerExit, 0);
    }
    // Two steps per frame: two stays per frame.
    engine.Frame(2 * STEP);
    EXPECT_EQ(onBox->collisionStay, 101);

    // The exit is read one step after the move. The five further steps bring the fall to 0.12 s,
    // about 0.07 units from y = 5, so the box cannot land again and the stay count has to remain
    // 101.
    box->transform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(onBox->collisionExit, 1);
    EXPECT_EQ(onGround->collisionExit, 1);
    Steps(5);
    EXPECT_EQ(onBox->collisionStay, 101);
    // Stays are counted but not written to the list, so 101 of them leave just these two entries.
    EXPECT_EQ(onBox->events, (std::vector<std::string>{"CollisionEnter:ground", "CollisionExit:ground"}));
}

TEST_F(PhysicsTest, CollisionTellsTheOtherSide) {
    GameObject* ground = Ground();
    GameObject* box = Box("box", {0, 0.5f}, {1, 1}, true);
    auto* onBox = box->AddComponent<ContactProbe>();
    auto* onGround = ground->AddComponent<ContactProbe>();
    Steps(2);
    // The report is seen from the listener's side: gameObject, collider and rigidbody describe the
    // partner, while otherCollider and otherRigidbody belong to the listener itself. After two
    // steps this holds the data of the stay, which overwrote what the enter had stored.
    const Collision2D& c = onBox->lastCollision;
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider, box->GetComponent<Collider2D>());
    EXPECT_EQ(c.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(c.otherRigidbody, box->GetComponent<Rigidbody2D>());
    ASSERT_EQ(c.ContactCount(), 2) << "a box flat on a box touches at two points";
    for (const ContactPoint2D& p : c.Contacts()) {
        EXPECT_NEAR(p.normal.x, 0, 1e-4);
        EXPECT_NEAR(p.normal.y, 1, 1e-4) << "from the ground towards the box";
        EXPECT_NEAR(p.point.y, 0, 0.02);
    }
    const Collision2D& g = onGround->lastCollision;
    EXPECT_EQ(g.gameObject, box);
    EXPECT_EQ(g.rigidbody, box->GetComponent<Rigidbody2D>());
    ASSERT_EQ(g.ContactCount(), 2);
    EXPECT_NEAR(g.Contacts()[0].normal.y, -1, 1e-4);
    // Both sides describe one contact, so the normal turns round (+1 for the box, -1 for the
    // ground) and the relative velocity changes sign with it.
    EXPECT_NEAR(g.RelativeVelocity().y, -c.RelativeVelocity().y, 1e-6);
}

TEST_F(PhysicsTest, TriggerReportsOverlapsWithoutPushing) {
    // The pot spans y = -1 to 1 and the ball has radius 0.25, so they overlap while the ball's
    // centre is between 1.25 and -1.25. Falling from 2, it crosses that range in roughly 0.4 s,
    // about 20 steps, well within the 150 that are run.
    GameObject* pot = Box("pot", {0, 0}, {2, 2}, false);
    pot->GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto* onPot = pot->AddComponent<ContactProbe>();
    GameObject* ball = Ball("ball", {0, 2}, 0.25f);
    auto* onBall = ball->AddComponent<ContactProbe>();
    int stepsInside = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // Counts the steps after which the enter has been heard and the exit has not. The step of
        // the enter is included although it brings no stay, hence the minus one in the comparison
        // below.
        if (onPot->triggerEnter == 1 && onPot->triggerExit == 0 && onPot->events.size() == 1) ++stepsInside;
    }
    EXPECT_LT(ball->transform().Position().y, -3.0f) << "it fell through";
    for (auto* probe : {onPot, onBall}) {
        EXPECT_EQ(probe->triggerEnter, 1);
        EXPECT_EQ(probe->triggerExit, 1);
        EXPECT_EQ(probe->collisionEnter, 0);
    }
    EXPECT_EQ(onPot->triggerStay, stepsInside - 1) << "a stay at every step inside but the first";
    EXPECT_GT(onPot->triggerStay, 5);
    EXPECT_EQ(onBall->events.front(), "TriggerEnter:pot");
}

TEST_F(PhysicsTest, BodyObjectHearsItsChildCollider) {
    Ground();
    GameObject* parent = CreateGameObject("parent");
    parent->transform().SetLocalPosition({0, 0.5f});
    parent->AddComponent<Rigidbody2D>();
    auto* onParent = parent->AddComponent<ContactProbe>();
    onParent->SetEnabled(false);  // disabled behaviours still hear
    // The foot has a collider but no body, so its contact belongs to the parent's body. Both
    // objects get the report, and otherCollider still names the foot's collider rather than
    // anything on the parent.
    GameObject* foot = CreateGameObject("foot", &parent->transform());
    foot->AddComponent<BoxCollider2D>();
    auto* onFoot = foot->AddComponent<ContactProbe>();
    Steps(3);
    EXPECT_EQ(onFoot->collisionEnter, 1);
    EXPECT_EQ(onParent->collisionEnter, 1);
    EXPECT_EQ(onParent->lastCollision.otherCollider, foot->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
    struct Case {
        bool collide;
        float expectedAbove;
    };
    for (Case c : {Case{true, 0.4f}, Case{false, -100.0f}}) {
        // Each case gets an engine of its own, so neither the matrix nor the objects of the first
        // case reach the second. The objects made below have to land in this engine, because only
        // its frames are run.
        Engine local;
        auto& world = local.ActiveScene().System<PhysicsWorld>();
        world.SetLayerCollision(1, 2, c.collide);
        // Read with the layers swapped: the matrix is symmetric, so setting (1, 2) also answers
        // for (2, 1).
        EXPECT_EQ(world.GetLayerCollision(2, 1), c.collide);
        GameObject* ground = CreateGameObject("ground");
        ground->SetLayer(2);
        ground->transform().SetLocalPosition({0, -0.5f});
        ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        GameObject* ball = CreateGameObject("ball");
        ball->SetLayer(1);
        ball->transform().SetLocalPosition({0, 2});
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>();
        local.RunFrames(150, STEP);
        EXPECT_GT(ball->transform().Position().y, c.expectedAbove);
    }
}

TEST_F(PhysicsTest, LayerChangeAtRuntimeIsRefiltered) {
    World().SetLayerCollision(0, 5, false);
    Ground();
    GameObject* ball = Ball("ball", {0, 0.5f}, 0.5f);
    Steps(20);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
    // The ball already rests on the ground when its layer changes, so the existing contact has to
    // be dropped, not just new ones refused. It is woken explicitly, since a sleeping body would
    // not start to fall. In 60 steps, 1.2 s, it has ample time to pass y = -1.
    ball->SetLayer(5);
    ball->GetComponent<Rigidbody2D>()->WakeUp();
    Steps(60);
    EXPECT_LT(ball->transform().Position().y, -1.0f);
}

TEST_F(PhysicsTest, DestroyingTheOtherObjectInsideAHookIsSafe) {
    GameObject* ground = Ground();
    auto* onGround = ground->AddComponent<ContactProbe>();
    std::vector<GameObject*> balls;
    // The centres lie at x = -5 to 4, one diameter apart, and at a height of one radius. All ten
    // balls therefore touch the ground in the same step, and several pairs are waiting to be
    // reported when the hook runs.
    for (int i = 0; i < 10; ++i) {
        balls.push_back(Ball("ball" + std::to_string(i), {i * 1.0f - 5, 0.5f}, 0.5f));
        balls.back()->AddComponent<ContactProbe>();
    }
    // The first contact reported wipes out every ball, including those of later pairs.
    onGround->onEnter = [&](ContactProbe&, GameObject&) {
        for (GameObject* b : balls)
            if (!b->IsDestroyed()) DestroyImmediate(b);
    };
    Steps(3);
    EXPECT_EQ(onGround->collisionEnter, 1);
    // The one pair whose enter was heard is closed by an exit. The other nine were destroyed
    // before their turn, so they give neither an enter nor an exit, and enters and exits stay
    // balanced.
    EXPECT_EQ(onGround->collisionExit, 1) << "pairs not yet reported end without a word";
    EXPECT_EQ(World().TouchingPairCount(), 0);
    // The one body left is the ground's, which exists although the ground has no Rigidbody2D.
    EXPECT_EQ(World().BodyCount(), 1);
    // The probe writes "?" when a report carries no object, so this proves that the partner was
    // still known even for the exit caused by its destruction.
    for (const std::string& e : onGround->events) EXPECT_EQ(e.find(":?"), std::string::npos) << e;
}

TEST_F(PhysicsTest, MutualDestructionInHooks) {
    Ground();
    GameObject* a = Ball("a", {0, 0.5f}, 0.5f);
    GameObject* b = Ball("b", {0, 1.5f}, 0.5f);
    auto* pa = a->AddComponent<ContactProbe>();
    auto* pb = b->AddComponent<ContactProbe>();
    auto destroyOther = [](ContactProbe&, GameObject& other) {
        // The ground is spared because both hooks may hear it too, and without it the survivor
        // would have nothing to land on later.
        if (other.Name() != "ground" && !other.IsDestroyed()) DestroyImmediate(&other);
    };
    pa->onEnter = destroyOther;
    pb->onEnter = destroyOther;
    // A hook that spawns a body is fine too.
    GameObject* spawned = nullptr;
    // Handles are taken before the step because one of the two objects will be gone after it, and
    // expired() can be asked without touching the object.
    auto ha = a->Handle(), hb = b->Handle();
    Steps(1);
    // Exactly one may be gone. Which one depends on the order of the reports, so the rest of the
    // test works with whichever is left.
    ASSERT_NE(ha.expired(), hb.expired()) << "whoever heard first removed the other";
    const bool aGone = ha.expired();
    ContactProbe* survivor = aGone ? pb : pa;
    EXPECT_EQ(CountOf(survivor->events, std::string("CollisionExit:") + (aGone ? "a" : "b")), 1);
    // Replaces the destroying hook before the survivor is lifted to y = 3. It falls 2.5 units in
    // about 36 steps, and its landing spawns the new ball, which has the rest of the 100 steps to
    // drop from y = 1 to its resting height of 0.5.
    survivor->onEnter = [&](ContactProbe&, GameObject&) {
        if (!spawned) spawned = Ball("spawned", {3, 1}, 0.5f);
    };
    survivor->gameObject()->transform().SetPosition({0, 3, 0});
    Steps(100);
    ASSERT_NE(spawned, nullptr);
    EXPECT_NEAR(spawned->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, DisablingWhileTouchingReportsExitAtOnce) {
    GameObject* ground = Ground();
    auto* onGround = ground->AddComponent<ContactProbe>();
    GameObject* box = Box("box", {0, 0.5f}, {1, 1}, true);
    Steps(2);
    ASSERT_EQ(onGround->collisionEnter, 1);

    // Each round switches the box off in another way, expects one more exit, then switches it on
    // and needs one step for a new enter. The counters run on through the whole test, so a missing
    // or doubled report also upsets every later expectation.
    box->SetActive(false);
    EXPECT_EQ(onGround->collisionExit, 1) << "reported without waiting for a step";
    box->SetActive(true);
    Steps(1);
    EXPECT_EQ(onGround->collisionEnter, 2);

    box->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(onGround->collisionExit, 2);
    box->GetComponent<BoxCollider2D>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(onGround->collisionEnter, 3);

    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    EXPECT_EQ(onGround->collisionExit, 3);
    rb->SetSimulated(true);
    Steps(1);
    EXPECT_EQ(onGround->collisionEnter, 4);
    rb->simulated = false;  // a plain field: applied, and reported, in the next step
    EXPECT_EQ(onGround->collisionExit, 3);
    Steps(1);
    EXPECT_EQ(onGround->collisionExit, 4);
    rb->SetSimulated(true);
    Steps(1);
    EXPECT_EQ(onGround->collisionEnter, 5);

    // Destroy is deferred, so the exit count is still 4 right after the call.
    engine.Destroy(*box);
    EXPECT_EQ(onGround->collisionExit, 4);
    Steps(1);  // the object goes at the end of this frame
    EXPECT_EQ(onGround->collisionExit, 5);
    EXPECT_EQ(onGround->events.back(), "CollisionExit:box");
}

TEST_F(PhysicsTest, BodyTypeSwitchKeepsTouchingContacts) {
    Ground();
    GameObject* bottom = Box("bottom", {0, 0.5f}, {1, 1}, true);
    GameObject* top = Box("top", {0, 1.5f}, {1, 1}, true);
    auto* onBottom = bottom->AddComponent<ContactProbe>();
    Steps(5);
    // The bottom box also enters contact with the ground, so its plain collisionEnter counter
    // would not show whether the top box was heard.
    ASSERT_EQ(CountOf(onBottom->events, "CollisionEnter:top"), 1);
    int staysBefore = onBottom->collisionStay;
    top->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    Steps(3);
    top->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(3);
    EXPECT_EQ(CountOf(onBottom->events, "CollisionExit:top"), 0);
    EXPECT_EQ(CountOf(onBottom->events, "CollisionEnter:top"), 1);
    // Three steps as kinematic and three as dynamic make six, with two partners reporting in each:
    // 12 stays. A contact rebuilt by the switch would lose a stay and add an exit and an enter.
    EXPECT_EQ(onBottom->collisionStay - staysBefore, 2 * 6) << "ground and top stay at every step";
}

TEST_F(PhysicsTest, IsTouchingFollowsTheContacts) {
    auto* ground = Ground()->GetComponent<Collider2D>();
    GameObject* ball = Ball("ball", {0, 3}, 0.5f);
    auto* collider = ball->GetComponent<Collider2D>();
    EXPECT_FALSE(collider->IsTouching(*ground));
    Steps(100);
    EXPECT_TRUE(collider->IsTouching(*ground));
    EXPECT_TRUE(ground->IsTouching(*collider));
    // Touching is asked from both sides above, yet it is one pair.
    EXPECT_EQ(World().TouchingPairCount(), 1);
}

TEST_F(PhysicsTest, TriggerStaysWhileTheBodyInsideSleeps) {
    // The pot's way of scoring: the ingredient is told to rest, and the volume keeps hearing it.
    Ground();
    // The pot covers y = 0 to 2 and the carrot y = 0 to 1, so the carrot lies wholly inside. The
    // pot also meets the ground at y = 0, but neither has a Rigidbody2D and no report comes from
    // that, so triggerEnter is 1 for the carrot alone.
    GameObject* pot = Box("pot", {0, 1}, {3, 2}, false);
    pot->GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto* onPot = pot->AddComponent<ContactProbe>();
    GameObject* carrot = Box("carrot", {0, 0.5f}, {1, 1}, true);
    Steps(2);
    ASSERT_EQ(onPot->triggerEnter, 1);
    auto* rb = carrot->GetComponent<Rigidbody2D>();
    rb->sleepMode = RigidbodySleepMode2D::StartAwake;
    rb->Sleep();
    int before = onPot->triggerStay;
    Steps(10);
    EXPECT_FALSE(rb->IsAwake());
    // One stay for each of the ten steps, although the body is asleep throughout.
    EXPECT_EQ(onPot->triggerStay - before, 10);
    EXPECT_EQ(onPot->triggerExit, 0);
}

TEST_F(PhysicsTest, StaysReachBehavioursThatJoinWhereOthersLeftThemUnheard) {
    // Behaviours that do nothing with stays are passed by; one that joins later hears them all.
    struct EntersOnly : BehaviourOf<EntersOnly> {
        // One counter serves both kinds of enter, so the carrot's expected total is 1 for the
        // ground plus 1 for the pot.
        int enters = 0;
        void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
        void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    };
    GameObject* ground = Ground();
    GameObject* pot = Box("pot", {0, 1}, {3, 2}, false);
    pot->GetComponent<BoxCollider2D>()->SetTrigger(true);
    GameObject* carrot = Box("carrot", {0, 0.5f}, {1, 1}, true);  // on the ground, in the pot
    auto* quiet = carrot->AddComponent<EntersOnly>();
    for (GameObject* o : {ground, pot}) o->AddComponent<EntersOnly>();
    Steps(10);
    EXPECT_EQ(quiet->enters, 2) << "the ground and the pot";

    // The probe joins in the middle of both contacts. It gets every stay from the next step on,
    // but the enters are not repeated for it.
    auto* onCarrot = carrot->AddComponent<ContactProbe>();
    Steps(5);
    EXPECT_EQ(onCarrot->collisionStay, 5);
    EXPECT_EQ(onCarrot->triggerStay, 5);
    EXPECT_EQ(onCarrot->collisionEnter + onCarrot->triggerEnter, 0) << "it joined while they touched";
    // The same again for the two static partners, while the carrot's probe goes on counting from 5
    // to 10.
    auto* onGround = ground->AddComponent<ContactProbe>();
    auto* onPot = pot->AddComponent<ContactProbe>();
    Steps(5);
    EXPECT_EQ(onGround->collisionStay, 5);
    EXPECT_EQ(onPot->triggerStay, 5);
    EXPECT_EQ(onCarrot->collisionStay, 10);
    EXPECT_EQ(quiet->enters, 2);
}
