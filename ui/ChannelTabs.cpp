/*
 * Makes a ChannelPage for each channel in kChannels, keeps it at channelSlot(channel) and adds its
 * tab in that order. Each page's setpointChosen is passed on with the channel number added in
 * front. The other methods hand values to the page of the channel given.
 */
#include "ChannelTabs.h"

#include "AccessibleNames.h"
#include "ChannelPage.h"

#include <QSignalBlocker>

ChannelTabs::ChannelTabs(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("TeThemePageControl1"));
    for (const int channel : kChannels) {
        m_pages[channelSlot(channel)] = new ChannelPage(channel);
        addTab(page(channel), QStringLiteral("Channel %1").arg(channel));
        connect(page(channel), &ChannelPage::setpointChosen, this,
                [this, channel](Quantity quantity, double value) {
                    Q_EMIT setpointChosen(channel, quantity, value);
                });
    }
    setToolTip(tr("The channel whose voltage and current are set"));
    // A tab widget has no caption of its own, so its accessible name comes from the tool tip just
    // set.
    nameAfterCaptions({this});
}

void ChannelTabs::LoadCaptions(const TextTable& texts, const PerChannel<QString>& names)
{
    for (const int channel : kChannels) {
        setTabText(channelIndex(channel), names[channelSlot(channel)]);
        page(channel)->LoadCaptions(texts);
    }
}

void ChannelTabs::showMeasured(Quantity quantity, const PerChannel<double>& values)
{
    for (const int channel : kChannels)
        page(channel)->showMeasured(quantity, values[channelSlot(channel)]);
}

void ChannelTabs::showSetpoint(int channel, Quantity quantity, double value)
{
    page(channel)->showSetpoint(quantity, value);
}

void ChannelTabs::showChannel(int channel)
{
    // The blocker holds back currentChanged until the end of this scope, so the instrument's
    // choice of tab is not reported as the operator's.
    const QSignalBlocker quiet(this);
    setCurrentIndex(channelIndex(channel));
}

void ChannelTabs::setStepSizes(const KnobStepSizes& steps)
{
    for (ChannelPage* channelPage : m_pages)
        channelPage->setStepSizes(steps);
}
