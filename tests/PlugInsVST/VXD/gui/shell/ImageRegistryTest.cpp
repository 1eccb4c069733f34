/*
 * Checks the image registry against a separately written table of keys, sizes and file formats.
 * KeyExists, ExpectedSize and ExpectedFormat say what a model, id and skin should give, FormatOf
 * reads the format from the encoded bytes, and small wrappers turn raw numbers into ImageKey
 * lookups. The tests cover own keys, film strips, fallbacks, misses, shared files, and decoding
 * and release. The registry is shared static state, so the fixture releases it after each test to
 * keep decoded pictures from carrying over.
 */
#include "VXD/gui/shell/ImageRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace NORVELL_VEXEL;

namespace
{
// What the registry must hold, written out here from the image table itself,
// independently of the catalogue the pictures are drawn from.

bool In (int id, int first, int last) { return id >= first && id <= last; }

// Tells whether the table has an entry of its own for the key, with no fallback applied. Id 27,
// for example, exists in skins 0 and 3 of model 0 but only in skin 0 of model 1, and id 285 exists
// in neither model.
bool KeyExists (int model, int id, int skin)
{
    if (model == 0)
    {
        const bool fourSkins = In (id, 0, 11) || id == 14 || In (id, 17, 26);
        // A skin outside 0 to 3 falls through, and since none of the later conditions lists these
        // ids, the answer is then false.
        if (fourSkins && skin >= 0 && skin <= 3)
            return true;
        if (id == 27)
            return skin == 0 || skin == 3;
        if (In (id, 28, 284))
            return skin == 0 || skin == 2 || skin == 3;
        const bool skinZeroOnly = id == 12 || id == 13 || id == 15 || id == 16 || id == 286 || id == 287 || id == 289
                                  || id == 290 || In (id, 335, 368);
        return skinZeroOnly && skin == 0;
    }
    return model == 1 && skin == 0
           && (In (id, 0, 9) || In (id, 17, 32) || id == 78 || id == 79 || In (id, 180, 284) || In (id, 286, 338));
}

// A width and height range with both ends included, plus one optional extra size. The extra size
// defaults to -1 by -1, which no picture can have, so a rule that leaves it out accepts the range
// alone.
struct SizeRule
{
    int minW, maxW, minH, maxH;
    // some entries allow one of two exact sizes instead of a range
    int altW = -1, altH = -1;

    bool Accepts (int w, int h) const
    {
        if (w >= minW && w <= maxW && h >= minH && h <= maxH)
            return true;
        // Both numbers must match the extra size together. The rule { 52, 52, 44, 44, 22, 12 }
        // takes 52 by 44 and 22 by 12, but not 22 by 44.
        return w == altW && h == altH;
    }
};

SizeRule Exact (int w, int h) { return { w, w, h, h }; }

// The first matching line wins, so a narrow case has to stay above a wider one that includes it.
// Id 255 in model 1 gets 52 by 57, and would get 38 by 59 if the two lines changed places. Ask
// only for keys that KeyExists accepts: an id that matches no line, such as 285, still gets the
// size in the last one.
SizeRule ExpectedSize (int model, int id, int skin)
{
    const bool m1 = model == 1;
    if (id == 0)
    {
        if (m1)
            return Exact (145, 62);
        static const SizeRule perSkin[4] = { Exact (200, 37), Exact (200, 37), Exact (302, 82), Exact (211, 37) };
        // The skin indexes the array unchecked and must be 0 to 3, which holds for keys that
        // KeyExists has accepted.
        return perSkin[skin];
    }
    if (id == 1 || id == 2) return m1 ? Exact (878, 545) : Exact (878, 649);
    if (In (id, 3, 6)) return Exact (33, 33);
    if (id == 7) return Exact (878, 488);
    if (id == 8 || id == 9) return Exact (878, 492);
    if (id == 10) return Exact (365, 371);
    if (id == 11 || id == 14) return skin == 0 ? Exact (758, 391) : Exact (738, 371);
    if (id == 12 || id == 15) return Exact (758, 391);
    if (id == 13 || id == 16) return Exact (738, 371);
    if (id == 17) return Exact (542, 360);
    if (In (id, 18, 25)) return m1 ? Exact (38, 59) : Exact (38, 47);
    // The height is a whole number of frames: 65 frames of 47 make 3055, and 65 frames of 38 make
    // 2470.
    if (id == 26) return (! m1 && skin == 3) ? Exact (47, 2470) : Exact (47, 3055);
    if (id == 27) return m1 ? Exact (94, 2256) : (skin == 3 ? Exact (90, 2088) : Exact (90, 2160));
    if (In (id, 28, 32)) return m1 ? Exact (89, 95) : Exact (88, 88);
    if (In (id, 33, 77)) return Exact (70, 33);
    if (id == 78 || id == 79) return m1 ? Exact (22, 17) : Exact (16, 16);
    if (In (id, 80, 179)) return { 42, 53, 42, 53 };
    if (In (id, 180, 184)) return m1 ? Exact (38, 42) : Exact (41, 41);
    if (In (id, 255, 259) && m1) return Exact (52, 57);
    if (In (id, 185, 189) || In (id, 225, 229) || In (id, 255, 259) || In (id, 270, 274))
        return m1 ? Exact (38, 59) : Exact (38, 47);
    // Model 1 has to be caught here, because the next line's range also covers these ids and would
    // give them 38 by 34.
    if (In (id, 190, 194) && m1) return Exact (48, 34);
    if (In (id, 190, 204) || In (id, 220, 224) || In (id, 240, 244)) return m1 ? Exact (38, 34) : SizeRule { 38, 39, 28, 28 };
    if (In (id, 205, 214) || In (id, 245, 254) || In (id, 260, 269))
        return m1 ? SizeRule { 52, 52, 44, 44, 22, 12 } : SizeRule { 41, 47, 28, 34 };
    if (In (id, 215, 219)) return Exact (39, 28);
    if (In (id, 230, 239) || In (id, 275, 279)) return m1 ? SizeRule { 53, 53, 62, 62, 59, 62 } : SizeRule { 47, 47, 47, 47, 54, 47 };
    if (In (id, 280, 284)) return Exact (47, 47);
    // In model 0 only ids 286, 287, 289 and 290 of this range have a key, so the smaller of its
    // two sizes applies to 289 and 290.
    if (In (id, 286, 294))
        return m1 ? Exact (135, 61) : ((id == 286 || id == 287) ? Exact (122, 130) : Exact (94, 102));
    if (In (id, 295, 314)) return Exact (38, 59);
    if (In (id, 315, 319)) return Exact (38, 34);
    if (In (id, 320, 334)) return Exact (52, 44);
    if (In (id, 335, 338)) return m1 ? Exact (70, 13) : Exact (82, 13);
    if (id == 363 || id == 364) return Exact (15, 15);
    return Exact (87, 34); // 339 to 362, 365 to 368
}

enum class Format
{
    pngAlpha,
    pngOpaque,
    jpeg,
    unknown,
};

// Id 17 is the one id whose format depends on the rest of the key: JPEG in skin 0 of either model,
// opaque PNG in the other skins of model 0.
Format ExpectedFormat (int model, int id, int skin)
{
    if (In (id, 11, 16))
        return Format::pngOpaque;
    if (id == 17)
        return (model == 0 && skin != 0) ? Format::pngOpaque : Format::jpeg;
    return Format::pngAlpha;
}

// Tells the format from the encoded bytes without decoding them. A PNG starts with an eight-byte
// signature and keeps its bit depth at byte 24 and its colour type at byte 25, where 6 is colour
// with alpha and 2 is colour without. Palette, greyscale and 16-bit PNGs come out as unknown.
Format FormatOf (const void* data, int size)
{
    const auto* b = static_cast<const unsigned char*> (data);
    if (size > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return Format::jpeg;
    static const unsigned char png[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    // The size is tested first so that neither memcmp nor the reads up to byte 25 can run past the
    // end of short data.
    if (size < 26 || std::memcmp (b, png, 8) != 0 || b[24] != 8)
        return Format::unknown;
    return b[25] == 6 ? Format::pngAlpha : (b[25] == 2 ? Format::pngOpaque : Format::unknown);
}

// The registry's lookups by the raw numbers of its table.
juce::Image Image (int id, int skin, int model) { return ImageRegistry::GetImage (ImageKey::Of (id, skin, model)); }
const void* Data (int id, int skin, int model) { return ImageRegistry::GetImageData (ImageKey::Of (id, skin, model)).data; }
int DataSize (int id, int skin, int model) { return ImageRegistry::GetImageDataSize (ImageKey::Of (id, skin, model)); }
/** What a picture's holders share: the decoded pixels. */
const juce::ImagePixelData* Pixels (int id, int skin, int model) { return Image (id, skin, model).getPixelData(); }

class ImageRegistryTest : public ::testing::Test
{
protected:
    // This runs before the fixture's members are destroyed, so the registry lets go of its
    // pictures while JUCE is still initialised.
    void TearDown() override { ImageRegistry::ReleaseInstance(); }

    /** The registry's answer and what it printed. */
    static juce::Image GetImageCapturing (int id, int skin, int model, std::string& printed)
    {
        ::testing::internal::CaptureStdout();
        juce::Image image = Image (id, skin, model);
        // GoogleTest allows one stdout capture at a time, so this one must be closed before a
        // caller starts another.
        printed = ::testing::internal::GetCapturedStdout();
        return image;
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
};
} // namespace

// Tries ids -1 to 370 in both models and all four skins, so numbers just outside the table are
// covered at both ends. HasEntry has to agree with KeyExists in both directions: a key too many
// fails just as a missing one does.
TEST_F (ImageRegistryTest, EveryKeyDecodesToItsTableSizeInItsFormatAndNoOtherKeyExists)
{
    int keys = 0;
    std::set<const void*> files;
    for (int model = 0; model < 2; ++model)
        for (int skin = 0; skin < 4; ++skin)
            for (int id = -1; id <= 370; ++id)
            {
                const bool expected = KeyExists (model, id, skin);
                ASSERT_EQ (ImageRegistry::HasEntry (ImageKey::Of (id, skin, model)), expected)
                    << "model " << model << " id " << id << " skin " << skin;
                if (! expected)
                    continue;
                ++keys;
                const int size = DataSize (id, skin, model);
                const void* data = Data (id, skin, model);
                ASSERT_NE (data, nullptr);
                ASSERT_GT (size, 0);
                // The set holds data addresses, so keys that share one file count once.
                files.insert (data);
                EXPECT_EQ (FormatOf (data, size), ExpectedFormat (model, id, skin))
                    << "model " << model << " id " << id << " skin " << skin;

                const juce::Image image = Image (id, skin, model);
                ASSERT_TRUE (image.isValid()) << "model " << model << " id " << id << " skin " << skin;
                EXPECT_TRUE (ExpectedSize (model, id, skin).Accepts (image.getWidth(), image.getHeight()))
                    << "model " << model << " id " << id << " skin " << skin << " is " << image.getWidth() << "x"
                    << image.getHeight();
            }
    // Model 0 gives 23 ids in four skins (92), id 27 in two, 257 ids in three (771) and 42 in skin
    // 0 alone, which makes 907. Model 1 adds 10 + 16 + 2 + 105 + 53 = 186, and the sum is 1093.
    EXPECT_EQ (keys, 1093);
    // Keys share files where the small controller takes the full-size one's
    // pictures and skin 2 the small controller's section keys.
    EXPECT_LE (files.size(), (size_t) 1093 - 18);
}

TEST_F (ImageRegistryTest, FilmStripsHoldWholeFrames)
{
    struct Strip
    {
        int id, skin, model, frames, frameHeight;
    };
    const Strip strips[] = {
        { 26, 0, 0, 65, 47 }, { 26, 2, 0, 65, 47 }, { 26, 3, 0, 65, 38 }, { 26, 0, 1, 65, 47 },
        { 27, 0, 0, 24, 90 }, { 27, 3, 0, 24, 87 }, { 27, 0, 1, 24, 94 },
    };
    for (const Strip& s : strips)
    {
        const juce::Image strip = Image (s.id, s.skin, s.model);
        ASSERT_TRUE (strip.isValid());
        EXPECT_EQ (strip.getHeight(), s.frames * s.frameHeight) << "id " << s.id << " skin " << s.skin;
        // The first and the last frame differ: the pointer sweeps (the wheel turns).
        const juce::Image first = strip.getClippedImage ({ 0, 0, strip.getWidth(), s.frameHeight });
        // The integer division picks the frame halfway down the strip. With 65 frames of 47 pixels
        // it is frame 32, starting at y 1504; with 24 frames of 90 it is frame 12, starting at y
        // 1080.
        const juce::Image last = strip.getClippedImage ({ 0, (s.frames / 2) * s.frameHeight, strip.getWidth(), s.frameHeight });
        int differing = 0;
        for (int y = 0; y < s.frameHeight; ++y)
            for (int x = 0; x < strip.getWidth(); ++x)
                differing += first.getPixelAt (x, y) != last.getPixelAt (x, y) ? 1 : 0;
        // The threshold keeps a handful of stray pixels from passing as a moved picture.
        EXPECT_GT (differing, 20) << "id " << s.id << " skin " << s.skin;
    }
}

// Each case asks for one key and names the key whose picture must come back. Together they show
// the order: the key itself, then skin 0 of the same model, then skin 0 of model 0. Id 33 in skin
// 2 of model 1 therefore ends at skin 0 of model 0, although model 0 has a skin 2 for that id.
TEST_F (ImageRegistryTest, MissingSkinsAndModelsFallBackAsTheTableSays)
{
    struct Case
    {
        const char* what;
        int id, skin, model;
        int expectedSkin, expectedModel;
    };
    const Case cases[] = {
        { "a wheel strip skin the id lacks takes skin 0", 27, 2, 0, 0, 0 },
        { "an id the small model lacks takes the full-size skin 0", 12, 3, 1, 0, 0 },
        { "the small model keeps its own background for a skin it lacks", 1, 3, 1, 0, 1 },
        { "a skin-0-only id asked in skin 2", 12, 2, 0, 0, 0 },
        { "an id the small model lacks goes to skin 0 even when the full-size one has the skin", 33, 2, 1, 0, 0 },
        { "a model out of range is one without pictures", 5, 1, 7, 0, 0 },
        { "an own key resolves to itself", 26, 3, 0, 3, 0 },
    };
    for (const Case& c : cases)
    {
        const juce::Image image = Image (c.id, c.skin, c.model);
        ASSERT_TRUE (image.isValid()) << c.what;
        // Comparing the pixel data pointers demands the same decoded picture; a second copy with
        // equal pixels would fail.
        EXPECT_EQ (image.getPixelData(), Pixels (c.id, c.expectedSkin, c.expectedModel)) << c.what;
        EXPECT_EQ (Data (c.id, c.skin, c.model), Data (c.id, c.expectedSkin, c.expectedModel)) << c.what;
    }
    EXPECT_EQ (Image (1, 3, 1).getHeight(), 545) << "not the full-size 878x649";
}

TEST_F (ImageRegistryTest, AMissPrintsTheDiagnosticAndFindsNothing)
{
    struct Case
    {
        int id, skin, model;
    };
    // Model 0 has no id 288 and the fallback stays on model 0 skin 0; 285 and
    // 291 to 334 are missing in model 0 too; ids outside 0 to 368 never exist.
    const Case cases[] = { { 288, 0, 0 }, { 288, 3, 0 }, { 285, 2, 0 }, { 300, 0, 0 }, { 369, 0, 1 }, { -1, 0, 0 } };
    for (const Case& c : cases)
    {
        std::string printed;
        EXPECT_FALSE (GetImageCapturing (c.id, c.skin, c.model, printed).isValid()) << "id " << c.id;
        // The comparison is exact, so a lookup that printed the text twice would fail as well.
        EXPECT_EQ (printed, "coucou") << "id " << c.id;
        EXPECT_EQ (DataSize (c.id, c.skin, c.model), 0);
        ::testing::internal::CaptureStdout();
        // This call has a capture of its own whose text is thrown away, so only the null pointer
        // and the zero size are checked here.
        const auto file = ImageRegistry::GetImageData (ImageKey::Of (c.id, c.skin, c.model));
        EXPECT_EQ (file.data, nullptr);
        EXPECT_EQ (file.size, 0);
        ::testing::internal::GetCapturedStdout();
    }
    std::string printed;
    // The counterpart to the misses: model 1 has id 288 in skin 0, and a lookup that succeeds must
    // print nothing.
    EXPECT_TRUE (GetImageCapturing (288, 0, 1, printed).isValid()) << "the small model has id 288";
    EXPECT_EQ (printed, "");
}

TEST_F (ImageRegistryTest, SharedFilesDecodeToTheSameImages)
{
    struct Case
    {
        int id, skinA, modelA, skinB, modelB;
    };
    // The loops collect 7 + 1 + 5 + 5 = 18 pairs, the same 18 that the key test subtracts from
    // 1093 to bound the number of files.
    std::vector<Case> cases;
    for (int id = 3; id <= 9; ++id)
        cases.push_back ({ id, 0, 1, 0, 0 });
    cases.push_back ({ 17, 0, 1, 0, 0 });
    for (int id = 215; id <= 219; ++id)
        cases.push_back ({ id, 2, 0, 0, 1 });
    for (int id = 280; id <= 284; ++id)
        cases.push_back ({ id, 2, 0, 0, 1 });
    for (const Case& c : cases)
    {
        const juce::Image a = Image (c.id, c.skinA, c.modelA);
        const juce::Image b = Image (c.id, c.skinB, c.modelB);
        ASSERT_TRUE (a.isValid());
        ASSERT_TRUE (b.isValid());
        // Keys that share a file must also share one decoded picture, so the pixels are held once
        // rather than once per key.
        EXPECT_EQ (a.getPixelData(), b.getPixelData()) << "id " << c.id;
        EXPECT_EQ (Data (c.id, c.skinA, c.modelA), Data (c.id, c.skinB, c.modelB));
    }
    // Pictures of their own stay apart.
    EXPECT_NE (Pixels (1, 0, 1), Pixels (1, 0, 0));
}

TEST_F (ImageRegistryTest, ThePicturesOfAllSkinsOfAnIdAreDecodedTogetherAndKept)
{
    EXPECT_EQ (ImageRegistry::GetDecodedImageBytes(), 0u);
    const juce::Image first = Image (1, 0, 0);
    ASSERT_TRUE (first.isValid());
    const size_t afterFirst = ImageRegistry::GetDecodedImageBytes();
    // Three bytes a pixel is the least a colour picture takes: 878 x 649 x 3 is 1,709,466 bytes,
    // and four skins make 6,837,864. An alpha channel or row padding only adds to that, hence a
    // lower bound instead of an exact figure.
    EXPECT_GE (afterFirst, (size_t) 4 * 878 * 649 * 3) << "all four skins of id 1 are decoded";

    const juce::Image skin2 = Image (1, 2, 0);
    ASSERT_TRUE (skin2.isValid());
    EXPECT_EQ (ImageRegistry::GetDecodedImageBytes(), afterFirst) << "skin 2 was ready";
    EXPECT_NE (skin2.getPixelData(), first.getPixelData());
    EXPECT_EQ (Pixels (1, 0, 0), first.getPixelData()) << "the same pixels every time";

    // Asking for the encoded bytes decodes first; asking for the size does not.
    EXPECT_GT (DataSize (7, 0, 0), 0);
    EXPECT_EQ (ImageRegistry::GetDecodedImageBytes(), afterFirst);
    // No picture of id 7 was decoded earlier in this test, so the rise checked next can only come
    // from this call.
    EXPECT_NE (Data (7, 0, 0), nullptr);
    EXPECT_GT (ImageRegistry::GetDecodedImageBytes(), afterFirst);

    // The local images still keep their pixels alive through JUCE's reference counting. The count
    // must fall to zero all the same, since it covers what the registry holds.
    ImageRegistry::ReleaseInstance();
    EXPECT_EQ (ImageRegistry::GetExistingInstance(), nullptr);
    EXPECT_EQ (ImageRegistry::GetDecodedImageBytes(), 0u);
    ImageRegistry::ReleaseInstance(); // nothing to release
    EXPECT_TRUE (Image (1, 0, 0).isValid()) << "a later lookup builds a fresh registry";
}

TEST_F (ImageRegistryTest, TheScreenFramesHoldTheScreensDarkGlassBehindThePages)
{
    // A page that leaves parts of itself unpainted (the Techno Box between its
    // pads, a page still to be built) shows the frame's glass there; a glass
    // left transparent showed whatever lay behind: the contact sheets' grey.
    for (int model = 0; model < 2; ++model)
        for (int skin = 0; skin < 4; ++skin)
            for (const int id : { 7, 8, 9 })
            {
                // Model 0 has these three ids in four skins and model 1 in skin 0 only, so 15
                // frames are looked at.
                if (! KeyExists (model, id, skin))
                    continue;
                SCOPED_TRACE (std::to_string (model) + " " + std::to_string (skin) + " " + std::to_string (id));
                const juce::Image frame = Image (id, skin, model);
                ASSERT_TRUE (frame.isValid());
                // The glass: 760 x 420 from (59, 29) in the lower frame, (59, 50) in the upper ones.
                const int top = id == 7 ? 29 : 50;
                // Samples the glass near its top left corner, at its centre and near its bottom
                // right corner. In the lower frame these are (69, 39), (439, 239) and (809, 439).
                for (const auto& [x, y] : { std::pair { 59 + 10, top + 10 }, std::pair { 59 + 380, top + 210 }, std::pair { 59 + 750, top + 410 } })
                {
                    const juce::Colour c = frame.getPixelAt (x, y);
                    EXPECT_EQ (c.getAlpha(), 255) << x << "," << y;
                    // A sum below 30 allows any near-black shade, on average under 10 per channel.
                    // The alpha check above is needed besides, because a fully transparent pixel
                    // can read as black too.
                    EXPECT_LT (c.getRed() + c.getGreen() + c.getBlue(), 30) << x << "," << y;
                }
            }
}
