/*
 * Copies stored values into the controls of three windows and back, driven by the rows of
 * BuildSettings. LoadRow finds a row's control and parses the stored text with the row's default;
 * ControlText does the reverse, and SaveSettings hands the collected texts to WriteRegValues in
 * one call. Both switch on the row's text form, so a new form needs a case in each. Radio flags
 * act on the selection already shown, which makes the row order matter when loading. The language
 * is saved from its list but not loaded into it: its text is fetched separately through
 * ReadLanguageChoice or StoredLanguageChoice.
 */
#include "settings/SettingsBinding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

#include "widgets/Controls.h"
#include "settings/BuildSettings.h"
#include "settings/OptionGroup.h"
#include "settings/Registry.h"
#include "settings/TextForms.h"

namespace quarzel::settings {

namespace {

QWidget* FormOf(const SettingsForms& forms, SettingForm form) {
  switch (form) {
    case SettingForm::Form1:
      return forms.form1;
    case SettingForm::Form2:
      return forms.form2;
    case SettingForm::Form3:
      return forms.form3;
  }
  return nullptr;
}

// A control of this form itself: a dialog parented to the form is a window of its own whose
// controls may carry the same names.
template <typename Control>
Control* FindControl(QWidget* form, std::string_view name) {
  if (form == nullptr) return nullptr;
  const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  // findChildren looks at every depth, so controls nested in frames are found too; the first match
  // in this window wins.
  for (Control* control : form->findChildren<Control*>(objectName))
    if (control->window() == form->window()) return control;
  return nullptr;
}

template <typename Control>
Control* FindControl(const SettingsForms& forms, const SettingRow& row) {
  return FindControl<Control>(FormOf(forms, row.form), row.control);
}

void SetSelected(QRadioButton& button, bool selected) {
  if (selected) {
    button.setChecked(true);
  } else if (button.isChecked()) {
    // An auto-exclusive button refuses to clear itself; the group may end with none.
    const bool exclusive = button.autoExclusive();
    // Exclusivity has to be off before setChecked(false) and is put back afterwards, so a later
    // click still clears the other buttons.
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(exclusive);
  }
}

// Assigns one stored flag to its button; the other buttons of its group follow the group rule.
void AssignFlag(const SettingsForms& forms, const SettingRow& row, bool value) {
  // Takes the group's current state from the buttons, lets AssignOption decide the new selection,
  // then shows it on all of them. The group is every row of the same kind in table order, with a
  // null entry for a button not found, so that positions stay aligned with the table.
  std::vector<QRadioButton*> group;
  int self = 0;
  for (const SettingRow& member : BuildSettings()) {
    if (member.kind != row.kind) continue;
    // The row is recognised by its address, so it must be the table's own element; a copy would
    // leave self at 0 and give the flag to the first button.
    if (&member == &row) self = static_cast<int>(group.size());
    group.push_back(FindControl<QRadioButton>(forms, member));
  }
  GroupSelection selected;
  for (int i = 0; i < static_cast<int>(group.size()); ++i)
    if (group[i] != nullptr && group[i]->isChecked()) selected = i;
  selected = AssignOption(selected, self, value);
  for (int i = 0; i < static_cast<int>(group.size()); ++i)
    if (group[i] != nullptr) SetSelected(*group[i], selected == i);
}

std::string ReadRow(const SettingRow& row) {
  return ReadRegValue(FullValueName(row.valueName), row.defaultText);
}

void LoadRow(const SettingsForms& forms, const SettingRow& row) {
  switch (row.textForm) {
    case TextForm::CheckState:
      if (auto* box = FindControl<QCheckBox>(forms, row))
        widgets::SetCheckNumber(*box, CheckStateOr(ReadRow(row), row.defaultText));
      break;
    case TextForm::Text:
      if (auto* field = FindControl<QLineEdit>(forms, row)) {
        const QString text = QString::fromStdString(ReadRow(row));
        // A field cuts what is longer than it holds (32,767 by default): keep the text whole.
        if (text.size() > field->maxLength()) field->setMaxLength(static_cast<int>(text.size()));
        // The limit has to grow first: setText would cut a text of 40,000 characters to 32,767,
        // and the next save would store the shortened one.
        field->setText(text);
      }
      break;
    case TextForm::OptionFlag:
      if (FindControl<QRadioButton>(forms, row) != nullptr)
        AssignFlag(forms, row, OptionFlagOr(ReadRow(row), row.defaultText));
      break;
    case TextForm::LanguageIndex:
      break;  // read by the language discovery
  }
}

int SelectedRow(const QListWidget& list) {
  // Goes by the selection and not by the current item, since a list can have a current row while
  // nothing is selected.
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.first());
}

// None means that the control was not found, and SaveSettings then adds no value for the row. An
// unticked box or an empty field still gives a text to save.
std::optional<std::string> ControlText(const SettingsForms& forms, const SettingRow& row) {
  switch (row.textForm) {
    case TextForm::CheckState:
      if (const auto* box = FindControl<QCheckBox>(forms, row))
        return CheckStateText(widgets::CheckNumber(*box));
      break;
    case TextForm::Text:
      if (const auto* field = FindControl<QLineEdit>(forms, row))
        return field->text().toStdString();
      break;
    case TextForm::OptionFlag:
      if (const auto* button = FindControl<QRadioButton>(forms, row))
        return OptionFlagText(button->isChecked());
      break;
    case TextForm::LanguageIndex:
      if (const auto* list = FindControl<QListWidget>(forms, row)) {
        // With no row selected, a text kept on the list in this property is saved back unchanged;
        // without it the row becomes "-1". A selected row takes precedence over the kept text.
        const QVariant kept = list->property(kKeptChoiceProperty);
        if (SelectedRow(*list) < 0 && kept.isValid()) return kept.toString().toStdString();
        return LanguageIndexText(SelectedRow(*list));
      }
      break;
  }
  return std::nullopt;
}

}  // namespace

void LoadSettings(const SettingsForms& forms) {
  for (const SettingRow& row : BuildSettings()) LoadRow(forms, row);
}

Status SaveSettings(const SettingsForms& forms, const std::optional<std::string>& lastMap) {
  // One save of every value in table order: all of them reach the store or none.
  std::vector<RegValue> values;
  for (const SettingRow& row : BuildSettings()) {
    if (const std::optional<std::string> text = ControlText(forms, row))
      values.push_back({FullValueName(row.valueName), *text, "REG_SZ"});
  }
  if (lastMap) values.push_back({FullValueName(kLastMapValueName), *lastMap, "REG_SZ"});
  return WriteRegValues(values);
}

std::optional<std::string> StoredLanguageChoice() {
  for (const SettingRow& row : BuildSettings()) {
    if (row.kind != SettingKind::Language) continue;
    // No stored text can hold a NUL, so this default tells a missing value apart.
    const std::string absent(1, '\0');
    const std::string stored = ReadRegValue(FullValueName(row.valueName), absent);
    // A value stored as an empty text is still returned as "", so only a missing one gives none.
    if (stored == absent) return std::nullopt;
    return stored;
  }
  return std::nullopt;
}

std::string ReadLanguageChoice() {
  for (const SettingRow& row : BuildSettings())
    if (row.kind == SettingKind::Language)
      return StoredLanguageChoice().value_or(std::string(row.defaultText));
  return "0";
}

std::string ReadLastMap() { return ReadRegValue(FullValueName(kLastMapValueName), ""); }

}  // namespace quarzel::settings
