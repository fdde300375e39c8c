#pragma once
// Locking and unlocking the data-entry controls of a form (the database and
// session routines' control group). "Kind of" tests accept descendants,
// "exactly" tests the class itself, as the rules below say.
#include <QWidget>

// Walks the container's controls, nested ones first: plain and data-aware
// edits become read-only (or editable); other edits, buttons, radio groups,
// check boxes, date edits, lookup combos and grids are disabled (or enabled).
void HabilitaComponentes(QWidget* Container, bool Habilita);
// Walks child containers holding more than one control; edit-like controls go
// through HabilitaCampo; buttons, radio groups and check boxes are enabled or
// disabled; the suite's data-aware radio groups become read-only or editable.
void HabilitaEdicao(QWidget* Container, bool Habilita);
// One data-entry control of exactly one of the eleven classes: editable
// (enabled, not read-only, in the tab order, white) or locked (read-only,
// menu-coloured, out of the tab order but memos). Locking never disables.
void HabilitaCampo(QWidget* Controle, bool Habilita);
void HabilitaCampoEdicao(QWidget* Controle, bool Habilita);
