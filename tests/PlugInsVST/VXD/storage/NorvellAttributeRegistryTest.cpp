/*
 * Fills a local attribute registry in each test and reads it back through its query methods, so
 * nothing carries over from one test to the other. The first test checks the keys that
 * VXDPresetAttributes registers in two separate calls; the second registers a key of its own to
 * pin down the rules for values and repeated registration. A key has to be registered before
 * values are added to it, or the values are dropped.
 */
#include "VXD/storage/NorvellAttributeRegistry.h"
#include "VXD/storage/VXDPresetAttributes.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (NorvellAttributeRegistryTest, TheProjectKeysAreRegisteredWithTheirFlagsNumbersAndValues)
{
    NorvellAttributeRegistry registry;
    VXDPresetAttributes::RegisterProjectKeys (registry);
    EXPECT_FALSE (registry.IsRegistered ("Fact_User")) << "registered by the manager after its first scan";
    VXDPresetAttributes::RegisterBankFolderKey (registry);

    struct Case
    {
        const char* key;
        bool multiValued, saved, unionKey;
        int allowedCount;
    };
    // The last row is a key that nobody registers. It answers as single-valued and saved, with no
    // allowed values, so asking about an unknown key gives defaults instead of failing.
    const Case cases[] = {
        { "Characteristics", true, true, false, 18 },
        { "ProjectBPM", false, true, false, 0 },
        { "Style", false, true, false, 0 },
        { "Bank", false, true, true, 0 },
        { "VexelByGenreVersion", false, true, true, 0 },
        { "Drum", false, true, false, 0 },
        { "Generator", false, true, false, 3 },
        { "Fact_User", false, true, false, 2 },
        { "Unregistered", false, true, false, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (registry.IsMultiValued (c.key), c.multiValued) << c.key;
        EXPECT_EQ (registry.IsSavedToXml (c.key), c.saved) << c.key;
        EXPECT_EQ (registry.IsUnionKey (c.key), c.unionKey) << c.key;
        EXPECT_FALSE (registry.ValuesFromIndex (c.key)) << c.key;
        juce::StringArray allowed;
        registry.GetAllowedValues (c.key, allowed);
        EXPECT_EQ (allowed.size(), c.allowedCount) << c.key;
    }

    struct Numbered
    {
        int number;
        const char* key;
    };
    // Number 3 is a gap between two numbers in use and -1 lies below them all; both give an empty
    // key, not a neighbour's.
    for (const Numbered n : { Numbered { 0, "Characteristics" }, Numbered { 1, "VexelByGenreVersion" }, Numbered { 2, "Drum" },
                              Numbered { 3, "" }, Numbered { 4, "Generator" }, Numbered { -1, "" } })
        EXPECT_EQ (registry.GetKeyById (n.number), n.key) << n.number;

    // "Unregistered" was asked about above and is absent here, so a query does not register the
    // key it names.
    juce::StringArray keys;
    registry.ListKeys (keys);
    EXPECT_EQ (keys, juce::StringArray ({ "Bank", "Characteristics", "Drum", "Fact_User", "Generator", "ProjectBPM", "Style",
                                          "VexelByGenreVersion" }))
        << "in key order";
    juce::StringArray generators;
    registry.GetAllowedValues ("Generator", generators);
    EXPECT_EQ (generators, juce::StringArray ({ "Analog", "Physical Model", "Sample" }));
}

TEST (NorvellAttributeRegistryTest, AllowedValuesAreKeptOnceByExactTextAndOnlyForRegisteredKeys)
{
    NorvellAttributeRegistry registry;
    registry.RegisterAttribute ("Style", NorvellAttributeRegistry::savedFlag, 1);
    registry.AddAllowedValue ("Style", "Techno");
    registry.AddAllowedValue ("Style", "Techno");
    registry.AddAllowedValue ("Style", "techno");
    registry.AddAllowedValue ("Nobody", "Techno");
    juce::StringArray values;
    registry.GetAllowedValues ("Style", values);
    // Four adds leave two values: the second "Techno" is a repeat, "techno" differs in case and
    // stays, and the one for "Nobody" has no key to go to.
    EXPECT_EQ (values, juce::StringArray ({ "Techno", "techno" }));
    values.clear();
    registry.GetAllowedValues ("Nobody", values);
    EXPECT_TRUE (values.isEmpty());

    // Registering again resets the flags and the values.
    registry.RegisterAttribute ("Style", NorvellAttributeRegistry::multiValuedFlag | NorvellAttributeRegistry::valuesFromIndexFlag, -1);
    values.clear();
    registry.GetAllowedValues ("Style", values);
    EXPECT_TRUE (values.isEmpty());
    EXPECT_TRUE (registry.IsMultiValued ("Style"));
    EXPECT_TRUE (registry.ValuesFromIndex ("Style"));
    // The new flags replace the old ones and are not merged with them: savedFlag is gone because
    // the second call leaves it out.
    EXPECT_FALSE (registry.IsSavedToXml ("Style"));
    EXPECT_EQ (registry.GetKeyById (1), "Style") << "a negative number leaves the numbers as they were";
}
