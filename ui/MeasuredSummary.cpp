/*
 * Lays out one group box per channel in a single margin-free row. Each group holds a voltage and a
 * current seven-segment read-out, each followed by its unit label. The pointers are kept in
 * per-channel arrays indexed through channelSlot, so later captions and values reach the right
 * group by channel number.
 */
#include "MeasuredSummary.h"

#include "AccessibleNames.h"
#include "SevenSegmentReadout.h"
#include "TextTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// The read-outs give way first when the window is narrow, so that the sequence pages keep room
// for every column of the GO/NG grid.
constexpr int kReadoutMinimumWidth = 96;

} // namespace

MeasuredSummary::MeasuredSummary(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const int channel : kChannels) {
        const size_t i = channelSlot(channel);
        // The object name is offset by four from the channel number, so channel 1's group is
        // TeThemeGroupBox5 and channel 3's is TeThemeGroupBox7.
        m_groups[i] = named(new QGroupBox(QStringLiteral("Channel %1").arg(channel)),
                            QStringLiteral("TeThemeGroupBox%1").arg(channel + 4));
        m_voltage[i] = named(new SevenSegmentReadout, QStringLiteral("CH%1_Voltage").arg(channel));
        m_current[i] = named(new SevenSegmentReadout, QStringLiteral("CH%1_Current").arg(channel));
        auto* grid = new QGridLayout(m_groups[i]);
        grid->setContentsMargins(4, 2, 4, 2);
        // Each pass takes two columns, read-out then unit, so voltage sits in 0 with V in 1 and
        // current in 2 with A in 3.
        int column = 0;
        for (const auto& [readout, unit] :
             {std::pair{m_voltage[i], "V"}, std::pair{m_current[i], "A"}}) {
            // Preferred width lets a read-out shrink down to kReadoutMinimumWidth when space runs
            // out, while Minimum height keeps it from being squeezed below its size hint.
            readout->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            readout->setMinimumWidth(kReadoutMinimumWidth);
            grid->addWidget(readout, 0, column++);
            grid->addWidget(new QLabel(QLatin1String(unit)), 0, column++);
        }
        row->addWidget(m_groups[i]);
    }
}

void MeasuredSummary::LoadCaptions(const TextTable& texts)
{
    for (const int channel : kChannels) {
        QGroupBox* group = m_groups[channelSlot(channel)];
        // The caption index is 8 plus the channel number: channel 1 reads entry 9 and channel 3
        // reads entry 11. The current title goes along with the index.
        group->setTitle(texts.text(8 + channel, group->title()));
    }
}

PerChannel<QString> MeasuredSummary::channelNames() const
{
    PerChannel<QString> names;
    for (const int channel : kChannels)
        names[channelSlot(channel)] = m_groups[channelSlot(channel)]->title();
    return names;
}

void MeasuredSummary::showMeasured(Quantity quantity, const PerChannel<double>& values)
{
    // Any quantity other than Voltage goes to the current read-outs.
    const auto& readouts = quantity == Quantity::Voltage ? m_voltage : m_current;
    for (const int channel : kChannels)
        readouts[channelSlot(channel)]->setValue(values[channelSlot(channel)]);
}
