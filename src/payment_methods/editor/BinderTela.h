#pragma once
// Puts a screen state (TelaModalidade.h) on a form: its controls as the
// framework's applier puts them (framework/EstadoControles.h: a name the form
// lacks goes by its policy); then the columns are written into the row (only
// while it is edited or inserted, and only a value that differs), then the
// named steps run in order. A step the form does not offer is a fault of the
// rules and raises.
#include "payment_methods/editor/TelaModalidade.h"

#include <QWidget>
#include <functional>
#include <map>

class TDataSet;

using PassosTela = std::map<QString, std::function<void()>>;

void AplicaEstadoTela(QWidget* raiz, const EstadoTela& estado, TDataSet* linha, const PassosTela& passos);

// Whether a write changes the row's value (both empty counts as equal).
bool ValorDifere(const Variant& atual, const Variant& novo);
