#pragma once

#include "Channels.h"
#include "KnobSteps.h"
#include "Quantity.h"

#include <QTabWidget>

class ChannelPage;
class TextTable;

// The channel page control: one tab per channel with its knobs and read-outs (ChannelPage). It
// shows what it is told and reports the set-points the operator chooses; the current tab is the
// channel the operator chose (currentChanged) or the one the instrument has selected.
class ChannelTabs : public QTabWidget
{
    Q_OBJECT
public:
    explicit ChannelTabs(QWidget* parent = nullptr);

    // `names` of the channels, from channel 1 on, as their tabs' titles
    void LoadCaptions(const TextTable& texts, const PerChannel<QString>& names);

    void showMeasured(Quantity quantity, const PerChannel<double>& values);
    void showSetpoint(int channel, Quantity quantity, double value);
    // The instrument's own channel: its tab is shown without a currentChanged.
    void showChannel(int channel);
    void setStepSizes(const KnobStepSizes& steps);

Q_SIGNALS:
    // The operator finished a gesture on a knob of `channel` that moved it to `value`.
    void setpointChosen(int channel, Quantity quantity, double value);

private:
    ChannelPage* page(int channel) const { return m_pages[channelSlot(channel)]; }

    PerChannel<ChannelPage*> m_pages{};
};
