#pragma once

#include "VXDWaveformComponentListener.h"
#include "WaveformHandles.h"
#include "WaveformLevels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** The waveform of a layer's sample, one bar per pixel column, with its
    start and end lines dragged by their handles, and a drop target for a
    sound file. The levels are computed by a worker when the reader is set;
    the bars are drawn into a picture only when levels, size or direction
    change, so painting only lays the lines over it. */
class VXDWaveformComponent : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    VXDWaveformComponent();
    ~VXDWaveformComponent() override;

    /** Takes the reader (none empties the waveform) and resets the handles. */
    void SetReader (std::unique_ptr<juce::AudioFormatReader> reader);
    bool HasReader() const noexcept { return reader != nullptr; }
    void SetMarkers (float a, float b, float c, float d);
    void SetReversed (bool on);
    bool IsReversed() const noexcept { return handles.IsReversed(); }
    void AddListener (VXDWaveformComponentListener* listener);
    void RemoveListener (VXDWaveformComponentListener* listener);

    const WaveformHandles& GetHandles() const noexcept { return handles; }
    const WaveformLevels& GetLevels() const noexcept { return levels; }
    /** True while the worker computes the levels of the current reader. */
    bool IsComputingLevels() const noexcept { return pending != nullptr; }
    int GetHoveredHandle() const noexcept { return hovered; }
    int GetDraggedHandle() const noexcept { return dragged; }

    /** WAV or AIFF by the file's name. */

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    struct LevelJob;
    struct LevelWorker;

    void StartLevels();
    void LevelsArrived (const std::shared_ptr<LevelJob>& job);
    void RedrawBars();

    juce::SharedResourcePointer<LevelWorker> worker;
    std::shared_ptr<juce::AudioFormatReader> reader;
    std::shared_ptr<LevelJob> pending;
    WaveformLevels levels;
    WaveformHandles handles;
    std::vector<VXDWaveformComponentListener*> listeners;
    juce::Image bars;
    int hovered = WaveformHandles::none;
    int dragged = WaveformHandles::none;
};

} // namespace NORVELL_VEXEL
