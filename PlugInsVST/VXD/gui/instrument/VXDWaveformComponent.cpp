/*
 * Draws a sample's levels as bars with two draggable marker lines and reports the user's edits to
 * listeners. SetReader and resized start a job on a shared worker thread; its result returns to
 * the message thread, where LevelsArrived accepts it only if it is still the pending job.
 * RedrawBars renders the bars into an image, and paint lays the lines over that. Mouse events go
 * to the handles object, and mouseUp passes the markers on. SetReader resets the markers, so
 * SetMarkers belongs after it.
 */
#include "VXDWaveformComponent.h"

#include "VXD/streaming/SoundFileReaders.h"

#include "InstrumentLook.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int m = WaveformHandles::margin;

} // namespace

/** One worker for every waveform of the process: the levels of six layers
    come one after another. Only waveforms hold it, never a job, so it is
    never ended from its own thread. */
struct VXDWaveformComponent::LevelWorker
{
    juce::ThreadPool pool { 1 };
};

// Shared by the worker and the waveform: the worker fills result, the waveform may set cancelled
// at any time, and the reader stays alive until the job's last holder lets go.
struct VXDWaveformComponent::LevelJob
{
    std::shared_ptr<juce::AudioFormatReader> reader;
    int width = 0;
    std::atomic<bool> cancelled { false };
    WaveformLevels result;
};

VXDWaveformComponent::VXDWaveformComponent() = default;

VXDWaveformComponent::~VXDWaveformComponent()
{
    // The job holds its own share of the reader, so it may still run for a while after the
    // waveform is gone.
    if (pending != nullptr)
        pending->cancelled = true;
}

void VXDWaveformComponent::SetReader (std::unique_ptr<juce::AudioFormatReader> newReader)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (pending != nullptr)
        pending->cancelled = true;
    // Dropping it makes a result already on its way fail the check in LevelsArrived.
    pending.reset();
    reader = std::move (newReader);
    levels = {};
    handles.Reset();
    if (reader != nullptr)
        StartLevels();
    RedrawBars();
}

void VXDWaveformComponent::StartLevels()
{
    auto job = std::make_shared<LevelJob>();
    job->reader = reader;
    // Taken here so that the worker need not ask the component. Before the first layout it is 0,
    // and resized then starts a new job.
    job->width = getWidth();
    pending = job;
    // The component may be deleted before the result is back; the pointer then reads null, which
    // is tested on the message thread.
    juce::Component::SafePointer<VXDWaveformComponent> self (this);
    worker->pool.addJob ([job, self] {
        job->result = WaveformLevels::Compute (*job->reader, job->width, job->cancelled);
        if (job->cancelled)
            return;
        juce::MessageManager::callAsync ([job, self] {
            if (self != nullptr)
                self->LevelsArrived (job);
        });
    });
}

void VXDWaveformComponent::LevelsArrived (const std::shared_ptr<LevelJob>& job)
{
    // A job replaced after its last cancel check still lands here and must not overwrite newer
    // levels.
    if (job != pending)
        return;
    pending.reset();
    levels = std::move (job->result);
    RedrawBars();
}

void VXDWaveformComponent::SetMarkers (float a, float b, float c, float d)
{
    if (reader == nullptr)
        return;
    handles.SetMarkers (a, b, c, d);
    repaint();
}

// Turns the flag and mirrors the bars, but the handles keep their places until SetMarkers is
// called again.
void VXDWaveformComponent::SetReversed (bool on)
{
    if (on == handles.IsReversed())
        return;
    handles.SetReversed (on);
    RedrawBars();
}

void VXDWaveformComponent::AddListener (VXDWaveformComponentListener* listener)
{
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void VXDWaveformComponent::RemoveListener (VXDWaveformComponentListener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

// Finished levels do not record their width, so with no job pending a change of height alone
// starts them anew as well.
void VXDWaveformComponent::resized()
{
    // Levels are one per column: a new width asks for them again.
    if (reader != nullptr && (pending == nullptr || pending->width != getWidth()))
    {
        if (pending != nullptr)
            pending->cancelled = true;
        StartLevels();
    }
    RedrawBars();
}

void VXDWaveformComponent::RedrawBars()
{
    const int w = getWidth(), h = getHeight();
    if (reader == nullptr || w <= 0 || h <= 0)
    {
        bars = {};
        repaint();
        return;
    }
    if (! bars.isValid() || bars.getWidth() != w || bars.getHeight() != h)
        bars = juce::Image (juce::Image::ARGB, w, h, true);
    else
        bars.clear (bars.getBounds());
    juce::Graphics g (bars);
    const juce::Colour guide = InstrumentLook::screenBlue.withAlpha (0.25f);
    g.setColour (guide);
    for (int x = 3; x < w - 3; x += 2)
    {
        g.fillRect (x, 3, 1, 1);
        g.fillRect (x, h - 4, 1, 1);
    }
    for (int y = 3; y < h - 3; y += 2)
    {
        g.fillRect (3, y, 1, 1);
        g.fillRect (w - 4, y, 1, 1);
    }
    for (int y = 14; y < h - 3; y += 11)
        for (int x = 4; x < w - 4; x += 2)
            g.fillRect (x, y, 1, 1);

    const float span = (float) (h - 2 * m);
    g.setGradientFill (juce::ColourGradient (InstrumentLook::orange.withAlpha (0.6f), 0.0f, (float) m,
                                             InstrumentLook::lightBlue.withAlpha (0.65f), 0.0f, (float) (h - m), false));
    const int count = (int) levels.values.size();
    for (int i = 0; i < count; ++i)
    {
        // A level equal to the maximum fills the span: at h 108 a level of half the maximum is 50
        // high, from y 54 to 104.
        const float height = levels.values[(size_t) i] / levels.maximum * span;
        // At w 200 bar 0 stands at x 4, or at 195 when reversed.
        const int x = handles.IsReversed() ? w - m - 1 - i : m + i;
        // After shrinking, the old levels can outnumber the columns until the new ones arrive.
        if (x < 0 || x >= w)
            continue;
        g.fillRect (juce::Rectangle<float> ((float) x, (float) (h - m) - height, 1.0f, height));
    }
    repaint();
}

void VXDWaveformComponent::paint (juce::Graphics& g)
{
    if (reader == nullptr)
    {
        g.setColour (InstrumentLook::sampleGrey.withAlpha (0.9f));
        g.setFont (InstrumentLook::MainFont (12.0f));
        g.drawText ("No Sample", getLocalBounds(), juce::Justification::centred, false);
        return;
    }
    if (bars.isValid())
        g.drawImageAt (bars, 0, 0);

    const int w = getWidth(), h = getHeight();
    const float usable = (float) (w - 2 * m);
    const float span = (float) (h - 2 * m);
    // Top left of handle k's square; adding the margin gives its centre, where the line ends. At
    // width 208 a position of 0.5 puts the square at x 100 and the line at 104.
    const auto corner = [&] (int k) {
        return juce::Point<float> (usable * handles.GetPosition (k), span * WaveformHandles::GetHeightPosition (k));
    };
    for (int line = 0; line < 2; ++line)
    {
        const int top = line == 0 ? 1 : 2, bottom = line == 0 ? 0 : 3;
        const bool hover = hovered == top || hovered == bottom;
        const bool drag = dragged == top || dragged == bottom;
        const juce::Point<float> a = corner (top) + juce::Point<float> ((float) m, (float) m);
        const juce::Point<float> b = corner (bottom) + juce::Point<float> ((float) m, (float) m);
        g.setColour (InstrumentLook::orange.withAlpha (hover ? 0.9f : 0.4f));
        g.drawLine (a.x, a.y, b.x, b.y, 1.0f);
        const juce::Colour hue = hover ? InstrumentLook::orange : InstrumentLook::lightBlue;
        for (int k : { top, bottom })
        {
            const juce::Rectangle<float> square (corner (k).x, corner (k).y, 2.0f * m, 2.0f * m);
            g.setColour (hue.withAlpha (drag ? 0.3f : 0.7f));
            g.fillRect (square);
            g.setColour (hue);
            g.drawRect (square, 1.0f);
        }
    }
    // Shades the parts outside the two lines, measured at their bottom handles 0 and 3.
    g.setColour (InstrumentLook::lightBlue.withAlpha (0.2f));
    const float startX = usable * handles.GetPosition (0) + (float) m;
    const float endX = usable * handles.GetPosition (3) + (float) m;
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, std::max (0.0f, startX), (float) h));
    g.fillRect (juce::Rectangle<float> (endX, 0.0f, std::max (0.0f, (float) w - endX), (float) h));
}

void VXDWaveformComponent::mouseMove (const juce::MouseEvent& event)
{
    const int under = handles.HandleAt (event.x, getWidth());
    if (under != hovered)
    {
        hovered = under;
        repaint();
    }
}

void VXDWaveformComponent::mouseDown (const juce::MouseEvent& event)
{
    const int under = handles.HandleAt (event.x, getWidth());
    if (under != WaveformHandles::none)
        dragged = under;
    repaint();
}

void VXDWaveformComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (handles.Drag (dragged, event.x, getWidth()))
        repaint();
}

void VXDWaveformComponent::mouseUp (const juce::MouseEvent&)
{
    // Listeners may go while they hear: each is looked up again.
    const auto forEachListener = [this] (auto call) {
        // Goes from the last added to the first. If listener 2 of three removes itself and
        // listener 1, slot 1 is skipped and slot 0 is still called.
        for (size_t i = listeners.size(); i-- > 0;)
            if (i < listeners.size())
                call (*listeners[i]);
    };
    if (handles.AnyMoved())
    {
        // A copy, so a listener that sets the markers meanwhile does not change what the next one
        // hears.
        const auto markers = handles.Reported();
        forEachListener ([&] (VXDWaveformComponentListener& l) { l.markersChanged (markers[0], markers[1], markers[2], markers[3]); });
    }
    dragged = WaveformHandles::none;
    forEachListener ([] (VXDWaveformComponentListener& l) { l.waveformEditFinished(); });
    repaint();
}

bool VXDWaveformComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && SoundFileReaders::IsSoundFileName (files[0]);
}

void VXDWaveformComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (! isInterestedInFileDrag (files))
        return;
    // The waveform does not load the file itself; it hands on the path, in the same backward order
    // as mouseUp.
    for (size_t i = listeners.size(); i-- > 0;)
        if (i < listeners.size())
            listeners[i]->sampleFileDropped (files[0]);
    repaint();
}

} // namespace NORVELL_VEXEL
