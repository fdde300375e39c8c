#pragma once
// What the base forms share: the white tool bar across the top of the form
// (Panel_ToolBar with its 5-pixel strip, the tool bar and the bottom line) and
// the Enter key that moves on as Tab does.
#include "platform/ui/Forms.h"

// A flat tool-bar button with a bold navy caption.
TSpeedButton* BotaoBarra(TToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                         int width, int height);

// The frame's controls, as a base of the forms that carry it.
class TBarraFerramentas {
public:
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TBevel* Bevel_Panel = nullptr;

protected:
    // Builds the frame on the form.
    void MontaBarraFerramentas(TForm* form, int buttonWidth, int buttonHeight);
    // The OK and Cancel buttons of the dialogs ("&OK", "&Cancela").
    void BotoesOKCancela(int width, int height, TSpeedButton*& ok, TSpeedButton*& cancela);
};

// Enter (character 13) on the form's active control: in a data grid the next
// column is selected and the key goes on to the grid; in a memo, when
// memoRecebeEnter, the memo gets the line break; otherwise the key is consumed
// and the focus moves to the next control.
void TeclaEnter(TForm* form, QChar& Key, bool memoRecebeEnter);

// Esc alone, wherever the focus is on the form: the key is consumed and the
// button that closes the dialog is clicked.
void TeclaEsc(int& Key, Qt::KeyboardModifiers Shift, TSpeedButton* fecha);
