// The engine side of the player without a GL context: drawing transforms, the
// colour chain, assertion reports, the frame clock, the animation's layout and
// life, and the data caches.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CreateDovraObject.h"
#include "DovraLibManager.h"
#include "SpriteAniSwf_Image.h"
#include "SpriteAniSwf_NodeImage.h"
#include "SpriteAniSwf_NodeShape.h"
#include "SpriteAniSwf_NodeSprite.h"
#include "SwfAni.h"
#include "SwfDataManager.h"
#include "SwfEngineUtil.h"
#include "SwfLibrary.h"
#include "ToDovraNode.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/engine/EngineHarness.h"

using namespace swftest;
using engine::AffineTransform;
using engine::Point;

namespace {

// Fixture for every test in the file: the harness comes up first, then the library manager is
// initialised with 33, the frame length that an animation reports back further down.
class SwfEngine : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        CSingleton<DovraLibManager>::Get()->Init(33);
    }
    // Gives back the path relative to the resource directory, the form that animation creation and
    // SwfDataManager take here. A test that touches the file itself puts resourceDir() in front.
    std::string WriteMovie(const std::string& stem, const Bytes& file) {
        std::string path = AniPath(stem);
        writeResource(path, AsString(file));
        return path;
    }
    // One box, titled "Assert error", reported from the named function.
    void ExpectOneAssertBox(const std::string& function) {
        // Taking the boxes also empties the list, so a test can call this once after each failing
        // step and still count exactly one.
        auto boxes = takeMessageBoxes();
        // An ASSERT in a helper leaves only the helper: it keeps boxes[0] from being read on an
        // empty list, while the calling test carries on.
        ASSERT_EQ(boxes.size(), 1u) << function;
        EXPECT_EQ(boxes[0].second, "Assert error");
        EXPECT_NE(boxes[0].first.find(" function:"), std::string::npos) << boxes[0].first;
        EXPECT_NE(boxes[0].first.find(function), std::string::npos) << boxes[0].first;
        EXPECT_NE(boxes[0].first.find(" line:"), std::string::npos) << boxes[0].first;
    }
};

// Both argument types are spelled out so that a null tag or owner still arrives as a typed
// pointer. Without an owner, the node has no animation whose colour could enter its chain.
template <class T>
T* MakeNode(SwfAni* owner = nullptr, SwfTag_Character const* tag = nullptr) {
    return CreateDovraObject<T, SwfTag_Character const*, SwfAni*>(tag, owner);
}

// A 640 x 960 stage with one 4 x 2 bitmap shape (id 2, bitmap 1) at depth 1.
Bytes OneShapeMovie(int frames = 1) {
    // The number of frames goes both into the tag stream and into the header, so the two agree.
    // The header field has 16 bits, which limits frames to 65535.
    return Movie(640, 960,
                 Concat({LosslessBitmapTag(1, 4, 2, ArgbPixels(4, 2, 255, 255, 0, 0)),
                         ShapeOfBitmap(2, 1, 4, 2), PlaceWith(1, 2, 0, 0), Frames(frames)}),
                 static_cast<uint16_t>(frames));
}

// Exact comparison is deliberate: the inputs used here, such as 0.25, 0.5 and whole numbers, have
// exact float values, so no tolerance is needed to absorb rounding.
bool SameTransform(const AffineTransform& t, const AffineTransform& e) {
    return t.a == e.a && t.b == e.b && t.c == e.c && t.d == e.d && t.tx == e.tx && t.ty == e.ty;
}

// ---- drawing transform ----------------------------------------------------

TEST_F(SwfEngine, TransformIsThePlacementMatrixWithYFlippedForEveryKind) {
    struct Case {
        TransformData data;
        AffineTransform expected;
    };
    // The skews are passed in the order rs0, rs1, but AffineTransform::make takes b before c, so
    // they swap places. In the last case 0.25 and -0.5 become b = -0.5 and c = 0.25, and the
    // translation (4, 5) becomes (4, -5).
    auto data = [](float sx, float sy, float rs0, float rs1, float tx, float ty) {
        TransformData d;
        d.scale_x = sx;
        d.scale_y = sy;
        d.rotate_skew0 = rs0;
        d.rotate_skew1 = rs1;
        d.translate_x = tx;
        d.translate_y = ty;
        return d;
    };
    const Case cases[] = {
        // RotateSkew0 goes to c, RotateSkew1 to b, unchanged in sign.
        {data(1, 1, 0.5f, 0, 0, 0), AffineTransform::make(1, 0, 0.5f, 1, 0, 0)},
        {data(1, 1, 0, -0.25f, 0, 0), AffineTransform::make(1, -0.25f, 0, 1, 0, 0)},
        // 200 twips down become 10 points down.
        {data(1, 1, 0, 0, 3, 10), AffineTransform::make(1, 0, 0, 1, 3, -10)},
        {data(2, 3, 0.25f, -0.5f, 4, 5), AffineTransform::make(2, -0.5f, 0.25f, 3, 4, -5)},
    };
    for (const Case& c : cases) {
        // Each case gets new nodes, so no transform carries over from the case before. They are
        // never attached or deleted here; the engine releases them at a later pool clear.
        SpriteAniSwf_Node* nodes[] = {MakeNode<SpriteAniSwf_NodeImage>(), MakeNode<SpriteAniSwf_NodeSprite>(),
                                      MakeNode<SpriteAniSwf_NodeShape>()};
        for (SpriteAniSwf_Node* node : nodes) {
            SCOPED_TRACE(node->type());
            engine::Node* engine_node = ToDovraNode(node);
            // The engine's own placement never enters the transform.
            engine_node->setContentSize(engine::Size(30, 40));
            engine_node->setAnchorPoint(Point(0.5f, 0.5f));
            engine_node->setScale(2);
            // Position, rotation and scale are given values that would show up in the matrix if
            // they were mixed in. Translate flips y as well, so (7, 9) is stored as (7, -9).
            node->Translate(7, 9);
            node->Rotate(30, 0);
            node->Scale(5, 6);
            // Called last, so that the checks below also prove it leaves the position, rotation
            // and scale set before it untouched.
            node->Transform(c.data);
            EXPECT_TRUE(SameTransform(engine_node->nodeToParentTransform(), c.expected));
            EXPECT_EQ(engine_node->getPosition(), Point(7, -9));
            EXPECT_EQ(node->GetPosition(), Point(7, -9));
            EXPECT_EQ(engine_node->getRotation(), 30);
            EXPECT_EQ(node->scale_x(), 5);
            EXPECT_EQ(node->scale_y(), 6);
        }
    }
}

// Source and target are of different kinds, so the copy has to work through what all nodes share.
// Fields of TransformData left unset act as identity, which gives the expected matrix (2, 0, 0, 1,
// 0, -4).
TEST_F(SwfEngine, CopyHandsTransformAndColourTermsToTheOtherNode) {
    SpriteAniSwf_NodeSprite* from = MakeNode<SpriteAniSwf_NodeSprite>();
    SpriteAniSwf_NodeShape* to = MakeNode<SpriteAniSwf_NodeShape>();
    TransformData t;
    t.scale_x = 2;
    t.translate_y = 4;
    from->Transform(t);
    SwfColorMultParam mult(0.5f, 0.25f, 2, 1);
    SwfColorAddParam add(1, 2, 3, 4);
    from->MultiplyColor(mult);
    from->AddColor(add);
    from->Copy(to);
    EXPECT_TRUE(SameTransform(to->nodeToParentTransform(), AffineTransform::make(2, 0, 0, 1, 0, -4)));
    EXPECT_EQ(to->color_mult().green, 0.25f);
    EXPECT_EQ(to->color_add().alpha, 4);
}

// ---- colour chain ---------------------------------------------------------

TEST_F(SwfEngine, ColourChainMultipliesFromTheAnimationDownAndWrapsAddTerms) {
    SwfAni* ani = CreateDovraObject<SwfAni>(WriteMovie("owner", OneShapeMovie()).c_str());
    ASSERT_NE(ani, nullptr);
    // The animation's colour and opacity count as the first multiply term, scaled to 0..1: 128
    // gives about 0.502 and an opacity of 51 gives 0.2.
    ani->setColor(engine::Color3B(255, 128, 0));
    ani->setOpacity(51);
    SpriteAniSwf_NodeSprite* sprite = MakeNode<SpriteAniSwf_NodeSprite>(ani);
    SpriteAniSwf_NodeShape* shape = MakeNode<SpriteAniSwf_NodeShape>(ani);
    SpriteAniSwf_NodeImage* image = MakeNode<SpriteAniSwf_NodeImage>(ani);
    // Builds the chain sprite, shape, image. The walk starts at the image, so a term of either
    // ancestor that was skipped would change at least one channel below.
    sprite->AddSwfNode(1, shape);
    shape->AddSwfNode(0, image);
    SwfColorMultParam m1(0.5f, 1, 1, 1), m2(1, 0.5f, 1, 0.5f), m3(1, 1, 2, 1);
    SwfColorAddParam a1(200, 0, 0, 10), a2(100, 0, 0, 0), a3(0, 5, 0, 250);
    sprite->MultiplyColor(m1);
    sprite->AddColor(a1);
    shape->MultiplyColor(m2);
    shape->AddColor(a2);
    image->MultiplyColor(m3);
    image->AddColor(a3);

    // The results come back through these two arguments, so they start neutral: 1 for the factors
    // and 0 for the sums.
    SwfColorMultParam color(1, 1, 1, 1);
    SwfColorAddParam add(0, 0, 0, 0);
    image->TraverseColor(color, add);
    // By channel: red is 1 * 0.5, green 0.502 * 0.5, blue 0 * 2 and alpha 0.2 * 0.5. Blue shows
    // that a factor above 1 cannot bring back a channel the animation has set to 0.
    EXPECT_FLOAT_EQ(color.red, 0.5f);
    EXPECT_FLOAT_EQ(color.green, 128 / 255.0f * 0.5f);
    EXPECT_FLOAT_EQ(color.blue, 0.0f);
    EXPECT_FLOAT_EQ(color.alpha, 51 / 255.0f * 0.5f);
    EXPECT_EQ(add.red, 44);  // 300 wraps at 256
    EXPECT_EQ(add.green, 5);
    EXPECT_EQ(add.blue, 0);
    EXPECT_EQ(add.alpha, 4);  // 260
    EXPECT_EQ(image->parent(), shape);
    EXPECT_EQ(shape->parent(), sprite);
    // The sprite has no parent node, yet the animation's colour reached the result: it comes from
    // the owner given at creation and not from the parent links.
    EXPECT_EQ(sprite->parent(), nullptr);
}

// ---- assertion reports ----------------------------------------------------

TEST_F(SwfEngine, UnsupportedOperationsReportOneBoxEachAndAttachOnlyWhereTheyShould) {
    auto* texture = new engine::Texture2D();
    // A local object whose address is handed to a node, so that node must be released before this
    // scope ends. The step at the end of the test does that.
    SpriteAniSwf_Image bitmap(1, SwfImage::kLossless, texture, nullptr, nullptr);
    struct Case {
        const char* function;
        std::function<void()> act;
        std::function<bool()> attached;  // whether the child ended up attached; none: no child
    };
    SpriteAniSwf_NodeImage* image = MakeNode<SpriteAniSwf_NodeImage>();
    SpriteAniSwf_NodeSprite* sprite = MakeNode<SpriteAniSwf_NodeSprite>();
    SpriteAniSwf_NodeShape* shape = MakeNode<SpriteAniSwf_NodeShape>();
    SpriteAniSwf_NodeShape* filled = MakeNode<SpriteAniSwf_NodeShape>();
    SpriteAniSwf_NodeImage* fill = MakeNode<SpriteAniSwf_NodeImage>();
    SpriteAniSwf_NodeImage* second_fill = MakeNode<SpriteAniSwf_NodeImage>();
    SpriteAniSwf_NodeSprite* loose = MakeNode<SpriteAniSwf_NodeSprite>();
    SpriteAniSwf_NodeImage* sprite_child = MakeNode<SpriteAniSwf_NodeImage>();
    // The first image child of a shape is the supported case. The empty box list checked next
    // proves it, and means that later boxes come from the cases alone.
    filled->AddSwfNode(0, fill);
    ASSERT_TRUE(takeMessageBoxes().empty());
    SpriteAniSwf_NodeSprite* not_image = MakeNode<SpriteAniSwf_NodeSprite>();
    SpriteAniSwf_NodeImage* drawn = MakeNode<SpriteAniSwf_NodeImage>();
    // Gives this node an image up front, because draw reports the absent shader program only when
    // there is something to draw.
    drawn->AddImage(&bitmap);

    // The order matters for the node called filled: the second fill is reported but still becomes
    // image_child, and both removals after it are reported and leave the first fill attached. A
    // report therefore does not mean that nothing happened; only the image node turns its child
    // away.
    const Case cases[] = {
        {"SpriteAniSwf_NodeImage::AddSwfNode", [&] { image->AddSwfNode(1, loose); },
         [&] { return loose->getParent() != nullptr; }},
        {"SpriteAniSwf_NodeSprite::AddImage", [&] { sprite->AddImage(&bitmap); }, nullptr},
        {"SpriteAniSwf_NodeSprite::AddSwfNode", [&] { sprite->AddSwfNode(3, sprite_child); },
         [&] { return sprite->getChildByTag(3) == sprite_child; }},
        {"SpriteAniSwf_NodeShape::AddSwfNode", [&] { shape->AddSwfNode(0, not_image); },
         [&] { return not_image->getParent() == shape; }},
        {"SpriteAniSwf_NodeShape::AddSwfNode", [&] { filled->AddSwfNode(0, second_fill); },
         [&] { return second_fill->getParent() == filled && filled->image_child() == second_fill; }},
        {"SpriteAniSwf_NodeShape::RemoveSwfNode", [&] { filled->RemoveSwfNode(0u); },
         [&] { return fill->getParent() == filled; }},
        {"SpriteAniSwf_NodeShape::RemoveSwfNode", [&] { filled->RemoveSwfNode(fill); },
         [&] { return fill->getParent() == filled; }},
        {"SpriteAniSwf_NodeShape::AddImage", [&] { shape->AddImage(&bitmap); }, nullptr},
        {"SpriteAniSwf_NodeImage::draw",
         [&] {
             drawn->setShaderProgram(nullptr);
             drawn->draw();
         },
         nullptr},
    };
    // Runs parallel to cases by index, so a case added above needs an entry at the same place.
    // Entries 1, 7 and 8 belong to cases without a child and are never read.
    const bool attached[] = {false, false, true, true, true, true, true, false, false};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        cases[i].act();
        ExpectOneAssertBox(cases[i].function);
        if (cases[i].attached) {
            EXPECT_EQ(cases[i].attached(), attached[i]);
        }
    }
    // An image node without an image draws nothing and reports nothing.
    image->setShaderProgram(nullptr);
    image->draw();
    EXPECT_TRUE(takeMessageBoxes().empty());
    drawn->removeFromParent();
    step();  // the nodes go before the bitmap
}

TEST_F(SwfEngine, FailedCreationGivesNoneAndOneBoxThenALaterFixedFileLoads) {
    EXPECT_EQ(CreateDovraObject<SwfAni>(AniPath("missing").c_str()), nullptr);
    ExpectOneAssertBox("CreateDovraObject");

    // A compressed-file signature, version 10 and an announced length of 256 (bytes 0, 1, 0, 0,
    // lowest first), followed by three bytes that are no zlib stream. The file can be read, so the
    // failure comes from inflating it.
    std::string path = WriteMovie("broken", {'C', 'W', 'S', 10, 0, 1, 0, 0, 1, 2, 3});
    EXPECT_EQ(CreateDovraObject<SwfAni>(path.c_str(), true), nullptr);
    ExpectOneAssertBox("CreateDovraObject");
    EXPECT_EQ(CSingleton<SwfDataManager>::Get()->Load(path.c_str()), nullptr);

    // Reuses the path that has just failed. Loading works only because the failure left no entry
    // in the data cache.
    writeResource(path, AsString(OneShapeMovie()));
    SwfAni* ani = CreateDovraObject<SwfAni>(path.c_str(), true);
    ASSERT_NE(ani, nullptr);
    EXPECT_TRUE(ani->loop());
    // The same pointer on both sides: the animation plays the cached data and holds no private
    // parse of the file.
    EXPECT_EQ(ani->data(), CSingleton<SwfDataManager>::Get()->Load(path.c_str()));
}

// ---- frame clock ----------------------------------------------------------

class Clock : public SpriteAni {
public:
    Clock() : SpriteAni(kSwf, "clock") {}
    // Nothing to load, so the clock can be driven on a plain stack object without a movie or a
    // running engine.
    bool Init() override { return true; }
};

// Each tick is cut to whole milliseconds before it is added, then as many frame lengths as fit are
// taken out. Three ticks of 16.7 ms give 16, 32 and 48, and 48 - 33 leaves 15 after one frame.
TEST_F(SwfEngine, FrameClockAddsWholeMillisecondsAndTakesOutWholeFrames) {
    struct Tick {
        float dt;
        unsigned int frame_length;
        unsigned int frames;
        uint32_t left;
    };
    // In the last run the tick with frame length 0 also adds no time: a whole second passes and
    // the rest stays at 31. That guards against dividing by zero and against a burst of frames
    // afterwards.
    const std::vector<std::vector<Tick>> runs = {
        {{0.0167f, 33, 0, 16}, {0.0167f, 33, 0, 32}, {0.0167f, 33, 1, 15}},  // 16.7 ms ticks add 16
        {{0.1f, 33, 3, 1}},
        {{0.25f, 33, 7, 19}},  // a stall advances several frames at once
        {{0.0f, 33, 0, 0}, {0.0f, 33, 0, 0}},
        {{0.033f, 33, 1, 0}, {0.099f, 33, 3, 0}},   // whole-millisecond ticks lose nothing
        {{0.03125f, 33, 0, 31}, {1.0f, 0, 0, 31}},  // a frame length of 0 advances nothing
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        // One clock for each run, so the remainder carries from tick to tick but not into the next
        // run.
        Clock clock;
        for (size_t i = 0; i < runs[r].size(); ++i) {
            SCOPED_TRACE(testing::Message() << "run " << r << " tick " << i);
            const Tick& t = runs[r][i];
            EXPECT_EQ(clock.UpdateTime(t.dt, t.frame_length), t.frames);
            EXPECT_EQ(clock.accumulated_time(), t.left);
        }
        clock.Clear();
        EXPECT_EQ(clock.accumulated_time(), 0u);
    }
}

// ---- animation node -------------------------------------------------------

TEST_F(SwfEngine, StageFillsTheContentRectangleWithTopLevelNodesByDepth) {
    // 200 x 100 stage: a 40 x 20 shape at depth 2 moved 200 twips down, an empty
    // sprite at depth 5 and a bitmap placed directly at depth 7.
    Bytes tags = Concat({LosslessBitmapTag(1, 4, 2, ArgbPixels(4, 2, 255, 1, 2, 3)),
                         ShapeOfBitmap(2, 1, 40, 20), SpriteTag(3, 1, ShowFrameTag()), PlaceWith(5, 3, 0, 0),
                         PlaceWith(2, 2, 60, 200), PlaceWith(7, 1, 0, 0), ShowFrameTag()});
    SwfAni* ani = CreateDovraObject<SwfAni>(WriteMovie("layout", Movie(200, 100, tags)).c_str());
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(ani->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(ani->getAnchorPoint(), Point(0.5f, 0.5f));
    // The engine's y axis points up and the stage's points down, so the root sits at the top edge,
    // y = 100, and its children go down with negative y.
    EXPECT_EQ(ani->root_node()->getPosition(), Point(0, 100));
    EXPECT_EQ(ani->root_node()->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(ani->frame_length(), 33u);

    // Advances one frame directly through the base class, with no scene and no timer, so the
    // layout can be checked without any clock arithmetic.
    ani->SwfProcessor::Update(1);
    // The bitmap placed directly gets a sprite node, which refuses the image.
    ExpectOneAssertBox("SpriteAniSwf_NodeSprite::AddImage");
    engine::Node* root = ani->root_node();
    // The tags place depth 5 before depth 2, but the children come out sorted. Depth serves as
    // both tag and z-order, which is why the lookups below go by depth.
    EXPECT_EQ(zolt::test::childTags(root), (std::vector<int>{2, 5, 7}));
    for (engine::Node* child : root->getChildren()) EXPECT_EQ(child->getZOrder(), child->getTag());
    auto* shape = dynamic_cast<SpriteAniSwf_NodeShape*>(root->getChildByTag(2));
    auto* sprite = dynamic_cast<SpriteAniSwf_NodeSprite*>(root->getChildByTag(5));
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(shape->getContentSize(), engine::Size(40, 20));
    EXPECT_EQ(shape->GetOriginalSize(), engine::Size(40, 20));
    // The placement was 60 and 200 twips; at 20 twips to the point that is 3 right and 10 down,
    // hence -10 in y.
    EXPECT_EQ(shape->drawing_transform().tx, 3);
    EXPECT_EQ(shape->drawing_transform().ty, -10);
    // An empty sprite has no bounds of its own and takes the size of the stage.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(dynamic_cast<SpriteAniSwf_NodeSprite*>(root->getChildByTag(7))->getChildrenCount(), 0u);
    // The shape's bitmap hangs from its top-left corner.
    auto* fill = dynamic_cast<SpriteAniSwf_NodeImage*>(shape->image_child());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getAnchorPoint(), Point(0, 1));
    // The bitmap keeps its own 4 x 2 size although the shape around it measures 40 x 20.
    EXPECT_EQ(fill->getContentSize(), engine::Size(4, 2));

    // Stage (0, 0) is the top-left corner of the content rectangle wherever the anchor is.
    ani->setPosition(Point(320, 480));
    // With the anchor in the middle of 200 x 100, the lower left corner is at (220, 430) and the
    // top edge 100 higher, at 530. With anchor (0, 0) at (10, 20), the top left corner is (10,
    // 120).
    EXPECT_EQ(root->convertToWorldSpace(Point(0, 0)), Point(220, 530));
    ani->setAnchorPoint(Point(0, 0));
    ani->setPosition(Point(10, 20));
    EXPECT_EQ(root->convertToWorldSpace(Point(0, 0)), Point(10, 120));
}

// The pool is a singleton for each set of template arguments, so 64 and 32 must match those the
// class is allocated with; other numbers would count the slots of an unrelated pool.
size_t FreeAniSlots() {
    return CSingleton<CGlobalGeneralPool<SwfAni, 64, 32>>::Get()->GetFreeCount();
}
size_t FreeImageNodeSlots() {
    return CSingleton<CGlobalGeneralPool<SpriteAniSwf_NodeImage, 64, 32>>::Get()->GetFreeCount();
}

TEST_F(SwfEngine, OneShotLeavesItsParentOnItsLastFrameStepAndItsSlotsReturn) {
    engine::Scene* scene = startScene();
    std::string path = WriteMovie("oneshot", OneShapeMovie(2));
    // Free slots are compared with the counts taken here and not with fixed numbers, since the
    // pools outlive a single test.
    const size_t free_anis = FreeAniSlots();
    const size_t free_images = FreeImageNodeSlots();
    SwfAni* ani = CreateDovraObject<SwfAni>(path.c_str());
    ASSERT_NE(ani, nullptr);
    scene->addChild(ani);
    EXPECT_EQ(FreeAniSlots(), free_anis - 1);

    // Every second 1/64 s frame fires the 16.5 ms timer with 31 ms: the clock
    // reads 31, 62, 60, 58, 56 ms, so frame steps 1 to 4 come at fires 2 to 5.
    // Two frames shown, one step past the tags, one that finds the end.
    int frames = 0;
    // The limit of 100 ends the loop if the animation never removes itself, so a broken ending
    // shows up as a wrong frame count and not as a hang.
    while (scene->getChildrenCount() > 0 && frames < 100) {
        step();
        ++frames;
        if (frames == 4) {
            // Frame 4 is the second timer fire: 62 ms hold one 33 ms frame and leave 29. The slot
            // taken belongs to the image node that fills the shape.
            EXPECT_EQ(FreeImageNodeSlots(), free_images - 1);  // the first frame is shown
        }
    }
    EXPECT_EQ(frames, 10);  // fire 5: it entered between frames, so every frame counts
    // No further step is made before this check, so the slots must be back by the end of the very
    // step in which the animation left the scene.
    EXPECT_EQ(FreeAniSlots(), free_anis);
    EXPECT_EQ(FreeImageNodeSlots(), free_images);

    // One never attached is released at the pool clear of its frame.
    SwfAni* unused = CreateDovraObject<SwfAni>(path.c_str());
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(FreeAniSlots(), free_anis - 1);
    step();
    EXPECT_EQ(FreeAniSlots(), free_anis);
}

TEST_F(SwfEngine, LoopingAnimationKeepsPlayingAndClearAniReleasesCharactersFirst) {
    engine::Scene* scene = startScene();
    SwfAni* ani = CreateDovraObject<SwfAni>(WriteMovie("loop", OneShapeMovie(2)).c_str(), true);
    ASSERT_NE(ani, nullptr);
    scene->addChild(ani);
    // Forty engine frames are 20 timer fires of 31 ms, or 620 ms and 18 frame steps, so the
    // two-frame movie starts over several times.
    step(40);
    ASSERT_EQ(ani->getParent(), scene);
    // Still one child after all the repeats: starting over must not stack a new shape on the old
    // one.
    EXPECT_EQ(ani->root_node()->getChildrenCount(), 1u);

    // Fading and tinting go through the colour-and-opacity interface.
    ani->setOpacity(0);
    ani->setColor(engine::Color3B(1, 2, 3));
    EXPECT_EQ(ani->getOpacity(), 0);
    EXPECT_EQ(ani->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_FALSE(ani->isOpacityModifyRGB());

    // Has to empty the display list along with the nodes. A character left at depth 1 would keep
    // pointing at a released node and be used again by the frames played next.
    ani->ClearAni();
    EXPECT_EQ(ani->root_node()->getChildrenCount(), 0u);
    EXPECT_EQ(ani->GetCharacterFromDisplayList(1), nullptr);
    step(40);  // plays on, and the characters no longer point at released nodes
    ani->removeFromParent();
    step();
}

// Both animations are alive at once. The second adds no texture entry and returns the same data
// pointer, so neither may change or free that data on its own.
TEST_F(SwfEngine, SecondAnimationOfAFileSharesItsDataAndTextures) {
    std::string path = WriteMovie("shared", OneShapeMovie());
    engine::TextureReloadRegistry* registry = engine::TextureReloadRegistry::getInstance();
    // The registry is shared by the whole process, so only its growth from this point means
    // anything.
    const size_t entries = registry->size();
    SwfAni* first = CreateDovraObject<SwfAni>(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry->size(), entries + 1);  // one lossless bitmap
    SwfAni* second = CreateDovraObject<SwfAni>(path.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(registry->size(), entries + 1);
    EXPECT_EQ(first->data(), second->data());
    EXPECT_EQ(first->data()->images.size(), 1u);
}

// ---- data caches ----------------------------------------------------------

TEST_F(SwfEngine, DataManagerKeysByExactPathAndKeepsEntriesWhenTheFileGoes) {
    SwfDataManager* cache = CSingleton<SwfDataManager>::Get();
    std::string lower = WriteMovie("heart", OneShapeMovie());
    std::string upper = lower;
    upper[4] = 'H';  // "ani/Heart_..."
    writeResource(upper, AsString(OneShapeMovie()));

    // A separate buffer that can be overwritten after the load. Filling it with the same number of
    // characters changes the storage in place, so a cache that kept the pointer would lose its
    // key.
    std::string buffer = lower;
    SwfData* data = cache->Load(buffer.c_str());
    ASSERT_NE(data, nullptr);
    buffer.assign(buffer.size(), 'x');  // the caller's text changes; the key does not
    buffer = "gone";
    SwfData* other = cache->Load(upper.c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, data);  // case counts

    ASSERT_EQ(std::remove((resourceDir() + "/" + lower).c_str()), 0);
    // The temporary string has another address but the same text, so the hit comes from comparing
    // characters. With the file deleted, the data can only come from the cache.
    EXPECT_EQ(cache->Load(std::string(lower).c_str()), data);
    EXPECT_EQ(cache->Load(upper.c_str()), other);
}

// Unlike SwfDataManager, SwfLibrary is given the full path here, and it treats spellings that
// differ only in case as one entry.
TEST_F(SwfEngine, LibraryKeysByPathIgnoringCase) {
    std::string path = resourceDir() + "/" + WriteMovie("lib", OneShapeMovie());
    SwfData* data = CSingleton<SwfLibrary>::Get()->Load(path.c_str());
    ASSERT_NE(data, nullptr);
    std::string shouted = path;
    // Only the last 12 characters, which include the file name, are raised to capitals. The path
    // must be at least that long, or the unsigned start index would wrap around.
    for (size_t i = path.size() - 12; i < path.size(); ++i)
        shouted[i] = static_cast<char>(toupper(shouted[i]));
    EXPECT_EQ(CSingleton<SwfLibrary>::Get()->Load(shouted.c_str()), data);
}

}  // namespace
