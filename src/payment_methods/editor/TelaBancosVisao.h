#pragma once
// Screen and defaults rules of the four paying banks whose modalities come
// from the database views (Banrisul 41, Safra 422, Sofisa 637, Sicoob 756).
// Each bank's entry in RegrasDosBancos() runs its screen rule, then its
// defaults rule (which acts on a new row only), on the same state.
//
// A modality is "in a list" when it equals one of the list's codes: a view
// code "1" or "C" matches nothing. Each bank's controls are driven by its own
// choices only; Safra's clearing-house choice has no PIX step.
//
// The bank's name rule (which may stop with a message) is the state's last
// step, so everything else of the run is already on the screen when it stops.
#include "payment_methods/editor/TelaModalidade.h"

void AjustaTelaBanrisul(const EntradaTela& e, EstadoTela& s);
void AjustaTelaSafra(const EntradaTela& e, EstadoTela& s);
void AjustaTelaSofisa(const EntradaTela& e, EstadoTela& s);
void AjustaTelaSicoob(const EntradaTela& e, EstadoTela& s);

// The defaults read the row as the screen rule left it (its writes first).
void AplicaModalidadeBanrisul(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void AplicaModalidadeSafra(const EntradaTela& e, EstadoTela& s);
void AplicaModalidadeSofisa(const EntradaTela& e, EstadoTela& s);
void AplicaModalidadeSicoob(const EntradaTela& e, EstadoTela& s);

// The registry entries: screen rule, defaults rule, the name rule last.
void RegraBanrisul(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void RegraSafra(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void RegraSofisa(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);
void RegraSicoob(const EntradaTela& e, EstadoTela& s, ConsultasTela& consultas);

// A click on Banrisul's clearing-house choice: the PIX controls follow it;
// outside the PIX modality the key is cleared and PIX refused (the message,
// then the click is aborted).
struct CliqueCamara {
    EstadoTela Estado;
    bool Recusa = false;
};
CliqueCamara rgpBanrisulCamaraCompensacaoClick(const EntradaTela& e);
inline const QString TituloPixRecusado = QStringLiteral(".:: Opção Não Disponível ::.");
inline const QString MensagemPixRecusado =
    QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"");

// Names of the steps these rules ask for beyond the editor's own.
inline const QString PassoLimpaCapturaCodBar = QStringLiteral("LimpaCapturaCodBar");
// The bar code reset: the entry and the two labels emptied, the field grid closed.
inline const QString PassoReiniciaCodBar = QStringLiteral("ReiniciaCodBar");
// The supplier-bank label and the bar-code type label of the title page emptied.
inline const QString PassoLimpaRotulosCodBar = QStringLiteral("LimpaRotulosCodBar");
inline const QString PassoFechaGridBoleto = QStringLiteral("FechaGridBoleto");
// "AlternaLayoutContasTributos:B" or ":L".
inline const QString PassoAlternaLayout = QStringLiteral("AlternaLayoutContasTributos:");
