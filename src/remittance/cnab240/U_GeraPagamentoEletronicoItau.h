#pragma once
// The Itaú CNAB 240 payment file: its file and lote headers, its three forms of
// lote trailer, segments A and B (credits and PIX transfers by key), J and J-52
// (boletos and PIX QR-code payments), O (bills by typed line) and N with the
// tax segment B (its own tax forms), its rules and its table for the CNAB 240
// frame. Santander's file takes the run, the three rules, the amount rule and
// J-52 from here.
#include "remittance/cnab240/QuadroCnab240.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace cnab240_itau {

// The file's records, and segment N of a tax form ("16", "17", "18", "22",
// "25", "27"); SegmentoBTributo is the tax segment B after every N.
const TabelasCnab240& Tabelas();
// The lote trailer in the form of the lote's method: bills ("13", "19", "28"),
// taxes ("16", "17", "18", "22", "25", "27") or the standard one.
const RegistroCnab240& TrailerLote(const QString& modalidadeLote);

// Segment A of the current item: the bank, agency and account block follows
// the lote's method and the payee's bank.
const RegistroCnab240& SegmentoA(const ContextoCnab240& c);
// Segment B after A or J-52: the PIX key for method "45", else the e-mail.
const RegistroCnab240& SegmentoB(const QString& modalidadeLote);
// Segment J: the boleto's bar code from its split columns, or 44 zeros for a
// PIX QR-code payment ("47").
const RegistroCnab240& SegmentoJ(const QString& modalidadeLote);
// Segment J-52: payer and payee, then the drawer of a boleto or the QR text
// and key of method "47".
const RegistroCnab240& SegmentoJ52(const QString& modalidadeLote);

// Positions 1-131 of J-52 (payer and payee) and its drawer part (132-240),
// which Santander's J-52 varies (its bank and positions 15-17).
cnab240::Campos InicioSegmentoJ52(layout::Campo<ContextoCnab240> banco, const char* posicoes15a17 = "000");
cnab240::Campos ParteSacadorJ52();
// Positions 18-127 of segment B: the payee's document (blanks when not
// doFavorecido) and address; Santander's B carries them too.
cnab240::Campos DocumentoEEndereco(bool doFavorecido);

// The records of an item of a lote method, in the order they are written;
// none when this file has no record for the method.
TRegistrosDoItem RegistrosDoItem(const ContextoCnab240& c);

// The bill's typed line as the file carries it: trimmed.
QString LinhaDigitavel(const ContextoCnab240& c);

// Position 24 of the tax forms: "1" for a CPF (11 digits), "2" for a CNPJ
// (14), nothing for any other document.
QString TipoDoContribuinte(const QString& documento);

// The DARF Simples share of the document value in the gross revenue, in
// hundredths of a per cent, half to even (10000 or more does not fit the file).
qint64 PercentualDarfSimples(Currency valorDocumento, Currency receitaBruta);

}  // namespace cnab240_itau

// Additions and deductions of an item of the items query: variant A, with the
// daily discount without a rebate only while today is before the original due
// date.
TAcrescimosDeducoes ValoresItemItau(const TDataSet& Item, const QDateTime& DataPagamento, const QDate& Hoje);

// The three rules of the Itaú writer for title items, in their order: method,
// service type, typed line of a bill.
void RegrasItau(const TDataSet& item, const std::function<void(const QString&)>& Registra);

const TBancoCnab240& BancoItau();

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorItau();

class TEscritorItau : public TEscritorCnab240Validado {
public:
    const TPoliticaRemessa& Politica() const override;
    const TBancoCnab240& Banco() const override { return BancoItau(); }
    // The three rules, then what the file cannot carry: a method without a
    // record, a PIX key out of the shape of its kind, a QR text or key longer
    // than its field, a bill's typed line that fails its check digits, a DARF
    // Simples without gross revenue or out of its fields, any other value
    // longer than a field that is not cut.
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
    QStringList VerificaArquivo(const QString& caminho) override;
};

// The Itaú export's body.
void GeraPagamentoEletronicoItau(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);
