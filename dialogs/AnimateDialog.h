// "Animate...": which present parameters play, each with its From, To and Step, the mode and the
// speed; it says before a play how many frames there are and where a letter stops short of its
// To, and refuses what cannot be played with the reason.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/animation/Animation.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class AnimateDialog : public QDialog {
    Q_OBJECT
public:
    // Rows for the present parameters, filled from `settings` (a letter not in it starts
    // unchecked at 0 to 10 by 0.1).
    AnimateDialog(QWidget* parent, const AnimationSettings& settings, const Parameters& present,
                  Language language);

    std::array<QCheckBox*, kParameterCount> Check{};
    std::array<QLineEdit*, kParameterCount> From{}, To{}, Step{};
    QComboBox* ModeBox;
    QComboBox* SpeedBox;
    QLabel* Summary; // the frames, and the letters that stop short

    // The settings as the fields hold them now.
    AnimationSettings Settings() const;
    // The plan of those settings; shows its message when refused.
    void accept() override;

private:
    void UpdateSummary();
    Language language_;
};
