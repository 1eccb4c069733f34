/*
 * Puts the panel sections on a controller picture and lets them run without an engine. The
 * sections read and write parameters through a fake editor interface that holds them in a table,
 * and each write is logged, stored and sent back to the listeners through a real messenger. Light
 * and ScreenText go the other way and play the part of kernel events. The bench fills the table
 * first, then creates the sections and places them by the layout of the model.
 */
#pragma once

#include "FakeGuiInterface.h"

#include "VXD/commands/NJKernelMessage.h"
#include "VXD/commands/NJParameterMessenger.h"
#include "VXD/gui/panel/PanelPictures.h"
#include "VXD/gui/panel/PanelSectionLayout.h"
#include "VXD/gui/panel/VXDInstrumentEditSection.h"
#include "VXD/gui/panel/VXDInstrumentSelectSection.h"
#include "VXD/gui/panel/VXDInstrumentSelector.h"
#include "VXD/gui/panel/VXDLcdScreenComponent.h"
#include "VXD/gui/panel/VXDPatternRecallSection.h"
#include "VXD/parameters/ParameterId.h"

#include <map>
#include <vector>

namespace vexel_test
{
/** An editor interface whose parameters are a table, with a real messenger
    so echoes, GUI messages and kernel events reach the views; writes are
    kept and echoed, as the engine would. */
class PanelBenchGui : public FakeGuiInterface
{
public:
    std::map<int, float> values;
    std::vector<std::pair<int, float>> writes;
    // Each message's type and its integers in order; a null message is kept with an empty list.
    std::vector<std::pair<int, std::vector<int>>> messages;
    NORVELL_VEXEL::NJParameterMessenger messenger;

    // Registrations go to the messenger, the same one Echo, Light and ScreenText dispatch through;
    // otherwise the views would hear nothing.
    void AddParameterListener (int id, NJParameterListener* l) override { messenger.AddParameterListener (id, l); }
    void RemoveParameterListener (int id, NJParameterListener* l) override { messenger.RemoveParameterListener (id, l); }
    void AddGuiMessageListener (int type, NJGuiMessageListener* l) override { messenger.AddGuiMessageListener (type, l); }
    void RemoveGuiMessageListener (int type, NJGuiMessageListener* l) override { messenger.RemoveGuiMessageListener (type, l); }
    void AddKernelListener (int kind, NJKernelListener* l) override { messenger.AddKernelListener (kind, l); }
    void RemoveKernelListener (int kind, NJKernelListener* l) override { messenger.RemoveKernelListener (kind, l); }
    // An id that was never set reads as 0, and asking for it adds no entry to the table.
    float GetParameter (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    void SetParameter (int, int id, float value, bool, int, int) override
    {
        // Only writes made through SetParameter are logged. A direct call of Echo changes the
        // value without looking like a view's write.
        writes.emplace_back (id, value);
        Echo (id, value);
    }
    void SendGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool) override
    {
        std::vector<int> ints;
        if (message != nullptr)
            for (uint32_t i = 0; i < message->GetNumInts(); ++i)
                ints.push_back (message->GetIntOr (i, 0));
        messages.emplace_back (type, std::move (ints));
    }
    int GetSkin() override { return (int) GetParameter (NORVELL_VEXEL::ParameterIds::skin); }
    int GetControllerModel() override { return (int) GetParameter (NORVELL_VEXEL::ParameterIds::controllerModel); }

    void Echo (int id, float value)
    {
        // Stored before the dispatch, so a listener that reads the parameter back during the call
        // gets the new value.
        values[id] = value;
        messenger.DispatchParameterChange (id, value);
    }
    void Light (int id, bool on)
    {
        // The id sits in bits 16 to 23 and the on flag in bit 24: id 5 switched on is 0x01050253.
        // An id above 255 would run into the flag.
        const uint32_t word = 0x253u | (uint32_t) id << 16 | (on ? 1u : 0u) << 24;
        messenger.DispatchKernelMessage (2, std::make_unique<NORVELL_VEXEL::NJKernelMessage> (&word, 1u));
    }
    void ScreenText (const std::string& text)
    {
        // The first word carries the length in bytes above 0x353, and the text follows four
        // characters to a word, the first one lowest. "ABCDE" becomes 0x00050353, 0x44434241 and
        // 0x00000045, the last word filled up with zeros.
        std::vector<uint32_t> words { 0x353u | (uint32_t) text.size() << 16 };
        for (size_t i = 0; i < text.size(); i += 4)
        {
            uint32_t w = 0;
            for (size_t k = 0; k < 4 && i + k < text.size(); ++k)
                w |= (uint32_t) (uint8_t) text[i + k] << (8 * k);
            words.push_back (w);
        }
        messenger.DispatchKernelMessage (3, std::make_unique<NORVELL_VEXEL::NJKernelMessage> (words.data(), (uint32_t) words.size()));
    }
};

/** The controller picture of a model with the sections of the panel folder
    placed where the frame puts them, for trying them in a window and for
    their review sheets before the frame stands in the editor. */
class PanelSectionsBench : public juce::Component
{
public:
    using Layout = NORVELL_VEXEL::PanelSectionLayout;

    explicit PanelSectionsBench (int model, int skin = 0)
    {
        namespace P = NORVELL_VEXEL::ParameterIds;
        // Model and skin have to be in the table before the picture and the sections are made,
        // since these are handed the interface and can ask it at once.
        gui.values[P::controllerModel] = (float) model;
        gui.values[P::skin] = (float) skin;
        for (int id = 770; id < 818; ++id)
            gui.values[id] = -1.0f;
        // Knobs 1-3 of every track hold cutoff, resonance and volume, as a fresh project's.
        for (int t = 0; t < 16; ++t)
        {
            // The three knobs of a track lie 16 ids apart: t = 2 sets 772, 788 and 804.
            gui.values[770 + t] = 191.0f;
            gui.values[786 + t] = 207.0f;
            gui.values[802 + t] = 39.0f;
        }
        picture = NORVELL_VEXEL::PanelPictures::Get (&gui, 1);
        setSize (Layout::PanelSize (model).getWidth(), Layout::PanelSize (model).getHeight());
        select = NORVELL_VEXEL::CreateInstrumentSelectSection (&gui, nullptr, 0);
        recall = NORVELL_VEXEL::CreatePatternRecallSection (&gui, nullptr, 0, nullptr, nullptr);
        screen = NORVELL_VEXEL::CreateLcdScreen (&gui, nullptr);
        wheel = NORVELL_VEXEL::CreateInstrumentSelector (&gui, nullptr);
        // Stays null for a model whose layout has no such section, so it is tested again before it
        // is placed.
        if (Layout::Has (model, Layout::instrumentEdit))
            edit = NORVELL_VEXEL::CreateInstrumentEditSection (&gui, nullptr, 0);
        // The frame's painting order: the instrument select section first.
        Place (*select, Layout::Bounds (model, Layout::instrumentSelect));
        Place (*recall, Layout::Bounds (model, Layout::patternRecall));
        Place (*screen, Layout::Bounds (model, Layout::screen));
        Place (*wheel, Layout::Bounds (model, Layout::jogWheel));
        if (edit != nullptr)
            Place (*edit, Layout::Bounds (model, Layout::instrumentEdit));
        // On model 1 the section placed first is lifted above the others, without taking the
        // focus.
        if (model == 1)
            select->toFront (false);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (24, 25, 28));
        if (picture.isValid())
            g.drawImageAt (picture, Layout::PictureAt().x, Layout::PictureAt().y);
    }

    /** The bench as it paints, at the given part (its whole size by default). */
    juce::Image Shoot (juce::Rectangle<int> area = {})
    {
        return createComponentSnapshot (area.isEmpty() ? getLocalBounds() : area, true, 1.0f);
    }

    // Declared before the sections, so it is destroyed after them and their pointers to it hold
    // until they are gone.
    PanelBenchGui gui;
    juce::Image picture;
    std::unique_ptr<NORVELL_VEXEL::VXDInstrumentSelectSection> select;
    std::unique_ptr<NORVELL_VEXEL::VXDPatternRecallSection> recall;
    std::unique_ptr<NORVELL_VEXEL::VXDLcdScreenComponent> screen;
    std::unique_ptr<NORVELL_VEXEL::VXDInstrumentSelector> wheel;
    std::unique_ptr<NORVELL_VEXEL::VXDInstrumentEditSection> edit;

private:
    void Place (juce::Component& section, juce::Rectangle<int> bounds)
    {
        // A width of 0 means that the layout gives only a position; the section then keeps the
        // size it set itself.
        if (bounds.getWidth() == 0)
            section.setTopLeftPosition (bounds.getPosition());
        else
            section.setBounds (bounds);
        addAndMakeVisible (section);
    }
};

} // namespace vexel_test
