#pragma once
// The session's insert, update and delete prohibitions, as the host set them
// (ZORVA.PKG_ZORVA). Forms read them at each action that needs them, so a
// disabled button is never the only guard.
#include <QString>

struct TProibicoes {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Reads the prohibitions on "Data_Base" (1 = forbidden).
TProibicoes LeProibicoes();

enum class TAcaoRegistro { Inclusao, Alteracao, Exclusao };

// The text that refuses an action the user has no right to.
QString MensagemSemPermissao(TAcaoRegistro acao);
// Shows that text (warning) and ends the action with the silent abort.
[[noreturn]] void RecusaSemPermissao(const QString& mensagem);
