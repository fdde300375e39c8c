#pragma once
// Puts a screen state (TelaModalidade.h) on a form: each control found by
// its object name under the root takes the properties the state gives it,
// visibility before active pages; then the columns are written into the row
// (only while it is edited or inserted, and only a value that differs), then
// the named steps run in order. A name the form lacks, or a step it does not
// offer, is a fault of the rules and raises.
#include "payment_methods/editor/TelaModalidade.h"

#include <QWidget>
#include <functional>
#include <map>

class TDataSet;

using PassosTela = std::map<QString, std::function<void()>>;

void AplicaEstadoTela(QWidget* raiz, const EstadoTela& estado, TDataSet* linha, const PassosTela& passos);

// Whether a write changes the row's value (both empty counts as equal).
bool ValorDifere(const Variant& atual, const Variant& novo);
