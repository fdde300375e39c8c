#pragma once
// The bar-code sections of the payment-method editor's bank tabs, by the names
// of their controls, and the rules that decide what a section shows or takes
// without touching a control: the section of a paying bank, the bill section's
// editable edits, the reader's target edit and the title-bank rule.
#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

// A boleto section (one per paying bank that pays boletos).
struct SecaoBoleto {
    int banco;
    bool cnab240;             // Bradesco's CNAB 240 tab (the bank's layout "CNAB 240")
    const char* aba;
    const char* editCaptura;
    const char* grupoLayout;
    const char* rotuloCodigo;
    const char* codigosValidados;  // payment-method codes checked on leaving, separated by ","
    const char* editTipo;
    const char* botaoPesquisaTipo;
    const char* rotuloTipo;
    const char* editBancoFornecedor;
    const char* botaoLimpa;
    bool exigeBancoFornecedor;  // leaving the capture asks for the supplier bank first
    bool aparaCaptura;          // the capture is trimmed before Enter tests it
    bool gravaCodigoBarras;     // CODIGO_BARRA_BOLETO takes the checked bar code

    bool ValidaModalidade(const QString& ModalidadePagamento) const;
};

std::span<const SecaoBoleto> SecoesBoleto();
// The section of the paying bank; nullptr when it has none. For 237 the bank's
// layout text decides between the PAG-FOR and the CNAB 240 tab.
const SecaoBoleto* SecaoBoletoDe(int CodigoBancoModalidade, const QString& LeiautePagfor);

// A bill section (payment method "11").
struct SecaoConta {
    int banco;
    const char* aba;
    const char* editCodigoBarras;
    const char* editBlocos[4];
    const char* grupoLayout;
    const char* editVencimento;
    const char* editValor;
    const char* botaoLimpaCodigo;
    const char* botaoLimpaLinha;
};

std::span<const SecaoConta> SecoesConta();
const SecaoConta* SecaoContaDe(int CodigoBancoModalidade);

// Which edits of a bill section can be typed into.
struct EstadoSecaoConta {
    bool codigoBarrasSomenteLeitura;
    bool blocosSomenteLeitura;
    bool vencimentoSomenteLeitura;
    bool valorSomenteLeitura = true;
};
// Layout "B": the bar code is typed; any other: the four blocks. The due date
// is locked when the row's bar code carries one. Nothing for a bank without a
// bill section.
std::optional<EstadoSecaoConta> AlternaLayoutContasTributos(int CodigoBancoModalidade, const QString& Layout,
                                                            bool CodigoTemVencimento);

// The columns a clear button empties while the row is in edit or insert.
QStringList ColunasLimpaCodigoBarrasConta();
QStringList ColunasLimpaLinhaDigitavelConta();

// The edit a code read by the serial reader goes to; empty for a paying bank
// with no section (the caller shows MensagemLeitorSemBanco).
QString EditDestinoLeitor(int CodigoBancoModalidade, const QString& ModalidadePagamento, const QString& LeiautePagfor);
QString MensagemLeitorSemBanco();

// The reader lamps and the status label each one sets.
struct LampadaLeitor {
    const char* lampada;
    const char* rotulo;
};
std::span<const LampadaLeitor> LampadasLeitor();
QString TextoLampadaLeitor(bool Acesa);

// The pages for bills and titles of other banks: the supplier-bank edit, the
// label with the bank's name, and the bar-code layout edit.
struct PaginaBancoTitulo {
    const char* editBanco;
    const char* rotuloBanco;
    const char* editTipoCodBar;
};
std::span<const PaginaBancoTitulo> PaginasBancoTitulo();

// The title-bank rule over the row: a supplier bank other than the one last
// defaulted (NovoCodBanco), or no layout yet, takes the bank's default layout
// (when it has one; otherwise the layout stays). The same bank keeps a chosen
// layout.
struct RegraBancoTitulo {
    Variant NovoCodBanco;
    Variant IdTipoCodBar;
    bool idTipoCodBarMudou = false;
};
RegraBancoTitulo AplicaRegraBancoTitulo(const QString& TextoEditBanco, const Variant& CodigoBancoFornecedor,
                                        const Variant& NovoCodBanco, const Variant& IdTipoCodBar,
                                        const std::function<double(const Variant&)>& TipoCodBarPadrao);
