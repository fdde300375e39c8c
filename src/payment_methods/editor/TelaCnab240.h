#pragma once
// Screen rules of the paying banks whose remittances use the CNAB 240
// layouts (Bradesco with layout "CNAB 240", Itaú, Real, Santander, Banco do
// Brasil), entries of RegrasDosBancos(). A modality is matched against sets
// of whole codes, never against the text of a list, so a code "1" is no
// "01"; a modality no row names leaves the sub-tabs as they are. Columns are
// written only while the row is edited or inserted and only when the value
// differs, so a part that is only shown stays as stored.
#include "payment_methods/editor/TelaModalidade.h"

void RegraBradescoCnab240(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void RegraItau(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void RegraReal(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void RegraSantander(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void RegraBrasil(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);

// The step that sets a bill section to bar-code entry.
inline const QString PassoContasPorCodigoBarras = QStringLiteral("AlternaLayoutContasTributos:B");
