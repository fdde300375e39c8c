#pragma once
// What the base forms share: the white tool bar across the top of the form
// (Panel_ToolBar with its 5-pixel strip, the tool bar and the bottom line) and
// the Enter key that moves on as Tab does.
#include "platform/ui/Forms.h"

struct TBarraFerramentas {
    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar;
    TBevel* Bevel_Panel;
};

// Builds the frame on the form; the tool bar is named toolBarName.
TBarraFerramentas MontaBarraFerramentas(TForm* form, const QString& toolBarName, int buttonWidth, int buttonHeight);

// A flat tool-bar button with a bold navy caption.
TSpeedButton* BotaoBarra(TToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                         int width, int height);

// Enter (character 13) on the form's active control: in a data grid the next
// column is selected and the key goes on to the grid; in a memo, when
// memoRecebeEnter, the memo gets the line break; otherwise the key is consumed
// and the focus moves to the next control.
void TeclaEnter(TForm* form, QChar& Key, bool memoRecebeEnter);
