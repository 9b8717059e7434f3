/*
 * Offers two settings of different reach: the drag strategy belongs to the host's current drawing,
 * the permission for recursion to the program's settings. The constructor reads both and keeps
 * them in ActStrat and ActRecurs as the state to compare with. A click on a control runs
 * Changed(), which switches the take button; nothing is written before TakeClick(), so Cancel has
 * nothing to undo.
 */
#include "dialogs/ExpertOptWin.h"

#include "dialogs/OptionsDlg.h"
#include "dialogs/OptionsTexts.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace planora {

TExpertOptWin::TExpertOptWin(TOptionsHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    RegisterOptionsTexts();
    setWindowTitle(OptionsText(OT_ExpertCaption));
    auto* layout = new QVBoxLayout(this);
    auto* attention = new QGroupBox(OptionsText(OT_Attention), this);
    auto* attentionLayout = new QVBoxLayout(attention);
    attentionLayout->addWidget(new QLabel(OptionsText(OT_ExpertsOnly), attention));
    layout->addWidget(attention);

    auto* strategy = new QGroupBox(OptionsText(OT_DragStrategy), this);
    auto* strategyLayout = new QVBoxLayout(strategy);
    m_strategy = new QButtonGroup(strategy);
    // Item 0 is determinism first, item 1 continuity first: the strategy numbers.
    for (TOptionsText text : {OT_Determinism, OT_Continuity}) {
        auto* radio = new QRadioButton(OptionsText(text), strategy);
        // The id is the number of buttons already in the group, so the radios get 0 and 1 and
        // checkedId() is the strategy number itself.
        m_strategy->addButton(radio, m_strategy->buttons().size());
        strategyLayout->addWidget(radio);
    }
    layout->addWidget(strategy);

    auto* recursion = new QGroupBox(OptionsText(OT_Recursion), this);
    auto* recursionLayout = new QVBoxLayout(recursion);
    m_recursion = new QCheckBox(OptionsText(OT_RecursionAllowed), recursion);
    recursionLayout->addWidget(m_recursion);
    layout->addWidget(recursion);

    auto* buttons = new QHBoxLayout;
    m_take = new QPushButton(OptionsText(OT_TakeChange), this);
    m_take->setDefault(true);
    auto* cancel = new QPushButton(OptionsText(OT_Cancel), this);
    buttons->addStretch(1);
    buttons->addWidget(m_take);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    ActStrat = m_host.DrawingDragStrategy();
    ActRecurs = Settings().RecursionAllowed;
    // A strategy number without a radio leaves none of them checked.
    if (QAbstractButton* b = m_strategy->button(ActStrat))
        b->setChecked(true);
    m_recursion->setChecked(ActRecurs);
    m_take->setEnabled(false);
    // These signals come from the user's clicks only, so the setChecked() calls above could not
    // have enabled the button.
    connect(m_strategy, &QButtonGroup::idClicked, this, [this] { Changed(); });
    connect(m_recursion, &QCheckBox::clicked, this, [this] { Changed(); });
    connect(m_take, &QPushButton::clicked, this, [this] { TakeClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TExpertOptWin::Changed()
{
    // Compared with the values at opening: from strategy 0, choosing 1 enables the button and
    // going back to 0 disables it again.
    m_take->setEnabled(m_strategy->checkedId() != ActStrat || m_recursion->isChecked() != ActRecurs);
}

void TExpertOptWin::TakeClick()
{
    const int strategy = m_strategy->checkedId();
    // checkedId() is -1 when no radio is checked. An unchanged strategy is neither set again nor
    // announced, as when only the recursion was switched.
    if (strategy >= 0 && strategy != m_host.DrawingDragStrategy()) {
        m_host.SetDrawingDragStrategy(strategy);
        Ui().ShowInfo(OptionsText(strategy == 1 ? OT_StrategyContinuous : OT_StrategyDeterministic));
    }
    Settings().RecursionAllowed = m_recursion->isChecked();
    accept();
}

} // namespace planora
