#pragma once
// Shows a form that a screen export created (ex_titulo_pagar,
// ex_impressao_cheque_drumeta). Modal: refused with a warning when the server's
// clock and the local clock differ by more than three hours, else shown
// modally; the form is freed afterwards in both cases. Not modal: shown, and
// the call returns with the form open (it belongs to the application object).
// Both clocks are read on every call.
#include "platform/ui/Forms.h"

#include <QDateTime>
#include <cstdint>
#include <functional>

// Modal is the host's Boolean: only its lowest byte counts (not 0 = modal).
void ExibeFormulario(TForm* Form, std::intptr_t Modal);
// The same with the clocks given.
void ExibeFormulario(TForm* Form, std::intptr_t Modal, const std::function<QDateTime()>& RelogioServidor,
                     const std::function<QDateTime()>& RelogioLocal);
