#pragma once
// A bank's bar-code layouts (V_CONFIG_BOLETO): which slice of a boleto's code
// fills which column of its payment part. The payment-method editor cuts a
// captured code by them, and the remittance writers read from them what a
// part saved with its whole code alone does not hold (the carteira, the
// nosso número, the beneficiary's agency and account inside the free field).
#include "platform/db/Variant.h"

#include <QHash>
#include <QString>
#include <vector>

// Layout codes of a section (TIPO of CONFIG_BOLETO, index of the layout group).
enum TipoLayoutCodBar : int { LayoutCodigoBarra = 0, LayoutLinhaDigitavel = 1 };

// A row of V_CONFIG_BOLETO for the type and layout.
struct CampoLayoutCodBar {
    int ordem = 0;
    QString descricao;
    QString nomeCampo;
    int posicao = 0;  // 1-based
    int tamanho = 0;
};

// The rows of V_CONFIG_BOLETO for the type and layout, in ORDEM order.
std::vector<CampoLayoutCodBar> CamposLayoutCodBar(const Variant& IdTipoCodBar, int TipoLayout);

// The bar-code layout (LayoutCodigoBarra) of a bank for a code it issued:
// its default layout, else the first that has fields. Id 0 and no fields
// when the bank has none.
struct LayoutCodBarBanco {
    double idTipoCodBar = 0;
    std::vector<CampoLayoutCodBar> campos;
};
LayoutCodBarBanco LayoutCodBarDoBanco(int CodigoBanco);

// The slices of Codigo each column takes, joined in ORDEM order, by the
// column's upper-case name. A slice beyond the code is as much of it as
// there is.
QHash<QString, QString> FatiasLayoutCodBar(std::vector<CampoLayoutCodBar> Campos, const QString& Codigo);
