/*
 * Adapts a shared 240-column payment layout to bank 237: base records are copied, given the bank's
 * code and changed in the columns where the bank differs. The finished records live in one static
 * table, and the payment method decides which of them an item uses, which version its lote header
 * carries and which checks apply. A run starts by handing a writer to TExecucaoRemessa. The
 * writer's item check and the bank callbacks both choose records through RegistrosDaModalidade, so
 * an item is checked against the same records that the callbacks give for it. Problems are
 * reported as messages through a callback, while a method without a lote version raises
 * EConvertError.
 */
#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"

#include "framework/ChavePix.h"
#include "framework/RotinasTexto.h"
#include "platform/db/Query.h"
#include "remittance/cnab240/Cnab240Brasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/leiautes/DescritorLeiaute.h"

#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

namespace cnab240_bradesco {

namespace {

using namespace cnab240;

bool pix(const QString& m) { return em(m, {u"45", u"47"}); }

// The payee's bank read as a number is Bradesco; a code that is no number is not.
bool bancoBradesco(const QString& banco)
{
    // A blank code is settled here, so the conversion below is tried only on text with something
    // in it.
    if (QStringView(banco).trimmed().isEmpty())
        return false;
    try {
        return NumeroIgual(banco, u"237");
    } catch (const EConvertError&) {
        return false;
    }
}

// Makes a field source from a function that appends its text to the end of the line being built
// instead of returning it. Appending nothing is a valid answer, and the fields that depend on the
// method use it.
template <class Fn>
F::Fonte L(Fn escreve)
{
    return fontes::naLinha<C>(std::move(escreve));
}

// The item's FINALIDADE_DOC with zeros on its left to Casas (never cut), for
// a lote of one of the methods given; nothing for any other.
F::Fonte finalidadeDoc(int casas, std::initializer_list<QStringView> metodos)
{
    // The method list is copied into a vector because the array behind an initializer_list ends
    // with the call, while this function lives on in the static tables. The views themselves may
    // be kept, since the callers pass string literals.
    return L([casas, metodos = std::vector<QStringView>(metodos)](const C& c, QString& l) {
        const QString metodo = metodoDoLote(c);
        if (std::find(metodos.begin(), metodos.end(), metodo) == metodos.end())
            return;
        // The start is noted before appending so that the zeros go in front of this field's text
        // and not of the whole line. With casas 5, a stored "10" becomes "00010"; with casas 2 it
        // stays "10".
        const qsizetype inicio = l.size();
        fontes::AnexaDoItem(l, c.Item, "FINALIDADE_DOC");
        layout::PreencheNaLinha(l, inicio, layout::Formato::N, casas);
    });
}

// A generic record with Bradesco's code in positions 1-3 and its other
// differences.
RegistroCnab240 com237(const RegistroCnab240& base, const char* nome, Campos diferencas = {})
{
    // Positions count from 1 and include both ends, so 1 to 3 holds exactly the three digits. The
    // list was taken by value, so the insertion does not reach the caller's copy.
    diferencas.insert(diferencas.begin(), F::Literal(1, 3, QStringLiteral("237")));
    return layout::Variante(base, QString::fromUtf8(nome), std::move(diferencas));
}

// The fields of a record within the positions given.
Campos camposEntre(const RegistroCnab240& r, int inicio, int fim)
{
    // A field that crosses either limit is left out whole, not cut. For 111 to 230, a field at
    // 111-116 is kept and one at 105-115 is dropped.
    Campos campos;
    for (const auto& campo : r.Campos)
        if (campo.Inicio >= inicio && campo.Fim <= fim)
            campos.push_back(campo);
    return campos;
}

RegistroCnab240 headerArquivo()
{
    // In A and N fields the third argument only labels the field and the fourth supplies the
    // value; in a Literal the third argument is itself the value.
    return com237(cnab240_generico::Tabelas()[TabelaCnab240::HeaderArquivo], "header de arquivo", {
        F::A(103, 132, QStringLiteral("\"BANCO BRADESCO\""), constante(QStringLiteral("BANCO BRADESCO"))),
        F::Literal(164, 166, QStringLiteral("089")),
        F::Literal(167, 171, QStringLiteral("01600")),
    });
}

RegistroCnab240 headerLote()
{
    return com237(cnab240_generico::Tabelas()[TabelaCnab240::HeaderLote], "header de lote", {
        F::N(14, 16, QStringLiteral("versão do lote"),
             [](const C& c) {
                 const QString v = VersaoDoLote(metodoDoLote(c));
                 // VersaoDoLote answers with an empty string for a method it does not list, 05 for
                 // instance. Throwing here stops the header from being written without a version
                 // in 14-16.
                 if (v.isEmpty())
                     throw EConvertError(QStringLiteral("Modalidade de pagamento %1 não é aceita no arquivo CNAB 240 do Bradesco!")
                                             .arg(metodoDoLote(c)));
                 return v;
             }),
        // Whole, as the file header writes it: its first nine characters
        // would name another agreement.
        F::A(33, 52, QStringLiteral("CODIGO_CONVENIO_PAGAMENTO"), param("CODIGO_CONVENIO_PAGAMENTO")),
        F::Literal(223, 224, QStringLiteral("01")),
    });
}

RegistroCnab240 segmentoA()
{
    // The two FINALIDADE_DOC fields exclude each other: 218-219 is filled for method 03 alone and
    // 220-224 for 41, 43 and 44. For any other method both sources add nothing.
    return com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoA], "segmento A", {
        F::A(18, 20, QStringLiteral("código de compensação"),
             L([](const C& c, QString& l) { layout::Anexa(l, CodigoCompensacao(texto(c.Item, "CODIGO_BANCO_FORNECEDOR"), metodoDoLote(c))); })),
        F::Brancos(178, 217),
        F::A(218, 219, QStringLiteral("FINALIDADE_DOC (DOC)"), finalidadeDoc(2, {u"03"})),
        F::A(220, 224, QStringLiteral("FINALIDADE_DOC (TED)"), finalidadeDoc(5, {u"41", u"43", u"44"})),
        F::A(225, 226, QStringLiteral("tipo de conta"),
             L([](const C& c, QString& l) {
                 // The account type is given for the same four methods that RegrasBradescoCnab240
                 // treats as payments to another bank; for the others the source adds nothing.
                 if (!em(metodoDoLote(c), {u"03", u"41", u"43", u"44"}))
                     return;
                 // Types 02 and 12 give PP. Every other value, an empty one included, gives CC, so
                 // a missing type raises no error here.
                 l.append(QLatin1StringView(em(texto(c.Item, "TIPO_CONTA_TITULO_PAGAR"), {u"02", u"12"}) ? "PP" : "CC"));
             })),
    });
}

// A PIX item goes to a key or a QR code, not to an account.
RegistroCnab240 segmentoAPix(const RegistroCnab240& a)
{
    // Built over the bank's own segment A, so it keeps the 237 and the compensation code, which is
    // 009 for both PIX methods. The INFORMACAO_PIX field takes the columns 178-217 that the base
    // leaves blank.
    return layout::Variante(a, QStringLiteral("segmento A (PIX)"), {
        F::Brancos(21, 43),
        F::A(178, 217, QStringLiteral("INFORMACAO_PIX"), item("INFORMACAO_PIX")),
    });
}

RegistroCnab240 segmentoB()
{
    // The postcode is split over two neighbouring fields: five digits from offset 0, then three
    // from offset 5. A stored 01310100 gives 01310 in 118-122 and 100 in 123-125.
    return com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoB], "segmento B", {
        F::N(118, 122, QStringLiteral("CEP_FORNECEDOR (1-5)"), digitosDoCep("CEP_FORNECEDOR", 0, 5)),
        F::A(123, 125, QStringLiteral("CEP_FORNECEDOR (6-8)"), digitosDoCep("CEP_FORNECEDOR", 5, 3)),
        F::Brancos(227, 240),
    });
}

// The key and the PIX information where the payee's address, due date and
// amounts stand for a credit; the key type in 15-17. Keys are written as
// stored, never cut.
RegistroCnab240 segmentoBPix(const RegistroCnab240& b)
{
    // INFORMACAO_PIX at 63-127 runs over the postcode columns 118-125 set by segmentoB. CHAVE_PIX
    // has 99 columns and ends at 226, just before the blanks that start at 227.
    return layout::Variante(b, QStringLiteral("segmento B (PIX)"), {
        F::A(15, 17, QStringLiteral("TIPO_CHAVE"), item("TIPO_CHAVE")),
        F::A(63, 127, QStringLiteral("INFORMACAO_PIX"), item("INFORMACAO_PIX")),
        F::A(128, 226, QStringLiteral("CHAVE_PIX"), item("CHAVE_PIX")),
    });
}

RegistroCnab240 segmentoBQrCode(const RegistroCnab240& bPix)
{
    // The QR text has 30 columns here. problemasPix repeats these positions and this limit in its
    // own check, so the two must change together.
    return layout::Variante(bPix, QStringLiteral("segmento B (PIX QR Code)"), {
        F::A(33, 62, QStringLiteral("PIX_QRCODE"), item("PIX_QRCODE")),
    });
}

RegistroCnab240 segmentoJPix(const RegistroCnab240& j)
{
    // The 44 zeros fill 18-61 exactly (61 - 18 + 1); the count has to follow the positions if they
    // move.
    return layout::Variante(j, QStringLiteral("segmento J (PIX)"), {F::Literal(18, 61, QString(44, u'0'))});
}

RegistroCnab240 segmentoJ52Pix(const RegistroCnab240& j52)
{
    // The columns 132-240 are blank for a payment by key; segmentoJ52QrCode is laid over this
    // record and fills the same range.
    return layout::Variante(j52, QStringLiteral("segmento J-52 (PIX)"), {
        F::Literal(16, 17, QStringLiteral("01")),
        F::Brancos(132, 240),
    });
}

RegistroCnab240 segmentoJ52QrCode(const RegistroCnab240& j52Pix)
{
    // The range divides into 79 columns for the QR text and 30 for the key. problemasPix checks
    // against both limits with the positions written out again.
    return layout::Variante(j52Pix, QStringLiteral("segmento J-52 (PIX QR Code)"), {
        F::A(132, 210, QStringLiteral("PIX_QRCODE"), item("PIX_QRCODE")),
        F::A(211, 240, QStringLiteral("CHAVE_PIX"), item("CHAVE_PIX")),
    });
}

// Banco do Brasil's full W, with the tax identification and the FGTS
// identifier beside the connectivity seal.
RegistroCnab240 segmentoW() { return com237(cnab240_brasil::Tabelas()[TabelaCnab240::SegmentoW], "segmento W"); }

// The state forms take positions 111-230 of Banco do Brasil's, with the
// revenue code as text.
RegistroCnab240 formaEstadual(const char* nome, const QString& modalidade)
{
    // Form 16 of the generic layout supplies the columns outside 111-230. SegmentoN returns a
    // pointer that is dereferenced at once, so the method passed must exist in Banco do Brasil's
    // table.
    const RegistroCnab240 r =
        com237(*cnab240_generico::Tabelas().SegmentoN(QStringLiteral("16")), nome, camposEntre(*cnab240_brasil::Tabelas().SegmentoN(modalidade), 111, 230));
    // Done as a second step so that it acts on the result of the first and takes the place of what
    // the copied range put in 111-116.
    return layout::Variante(r, r.Nome, {F::A(111, 116, QStringLiteral("CODIGO_RECEITA_TRIBUTO"), item("CODIGO_RECEITA_TRIBUTO"), Codigo)});
}

}  // namespace

// Gives the one set of records, with a second list that leads from a method to its segment N form.
// Methods 22, 23 and 24 share a single form, so a change to it reaches all three.
const TabelasCnab240& Tabelas()
{
    // Built on the first call and kept to the end of the program, which matters because
    // RegistrosDaModalidade hands out pointers into it. The functions used to build it must not
    // call Tabelas of this namespace, since the static is not ready yet; that is why derived
    // records build their base again instead of looking it up.
    static const TabelasCnab240 t{{
        {T::HeaderArquivo, cnab240_bradesco::headerArquivo()},
        {T::HeaderLote, cnab240_bradesco::headerLote()},
        {T::TrailerLote, com237(cnab240_generico::Tabelas()[TabelaCnab240::TrailerLote], "trailer de lote")},
        {T::TrailerArquivo, com237(cnab240_generico::Tabelas()[TabelaCnab240::TrailerArquivo], "trailer de arquivo")},
        {T::SegmentoA, cnab240_bradesco::segmentoA()},
        {T::SegmentoAPix, cnab240_bradesco::segmentoAPix(segmentoA())},
        {T::SegmentoB, cnab240_bradesco::segmentoB()},
        {T::SegmentoBPix, cnab240_bradesco::segmentoBPix(segmentoB())},
        {T::SegmentoBQrCode, cnab240_bradesco::segmentoBQrCode(segmentoBPix(segmentoB()))},
        {T::SegmentoJ, com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoJ], "segmento J")},
        {T::SegmentoJ52, com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoJ52], "segmento J-52")},
        {T::SegmentoJPix, cnab240_bradesco::segmentoJPix(com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoJ], "segmento J"))},
        {T::SegmentoJ52Pix, cnab240_bradesco::segmentoJ52Pix(com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoJ52], "segmento J-52"))},
        {T::SegmentoJ52QrCode, cnab240_bradesco::segmentoJ52QrCode(
                         segmentoJ52Pix(com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoJ52], "segmento J-52")))},
        {T::SegmentoO, com237(cnab240_generico::Tabelas()[TabelaCnab240::SegmentoO], "segmento O")},
        {T::SegmentoW, cnab240_bradesco::segmentoW()},
        {T::Darf, com237(*cnab240_generico::Tabelas().SegmentoN(QStringLiteral("16")), "segmento N (DARF)")},
        {T::Gps, com237(*cnab240_generico::Tabelas().SegmentoN(QStringLiteral("17")), "segmento N (GPS)")},
        {T::DarfSimples, com237(*cnab240_generico::Tabelas().SegmentoN(QStringLiteral("18")), "segmento N (DARF Simples)")},
        {T::Darj, formaEstadual("segmento N (DARJ)", QStringLiteral("21"))},
        {T::Gare, formaEstadual("segmento N (GARE-SP)", QStringLiteral("22"))},
    }, {
        {u"16", T::Darf},
        {u"17", T::Gps},
        {u"18", T::DarfSimples},
        {u"21", T::Darj},
        {u"22", T::Gare},
        {u"23", T::Gare},
        {u"24", T::Gare},
    }};
    return t;
}

// Lists the records for an item of method m as pointers into the static table. A method not named
// here is looked up among the segment N forms, and ValidaItem asks vazio() of the result before
// relying on it.
TRegistrosDoItem RegistrosDaModalidade(const QString& m, bool fgts)
{
    if (em(m, {u"01", u"02", u"03", u"41", u"43", u"44"}))
        return {&Tabelas()[T::SegmentoA], &Tabelas()[T::SegmentoB]};
    if (m == u"45")
        return {&Tabelas()[T::SegmentoAPix], &Tabelas()[T::SegmentoBPix], &Tabelas()[T::SegmentoJPix], &Tabelas()[T::SegmentoJ52Pix]};
    // Differs from method 45 in the B and J-52 records alone, the two that carry the QR text.
    if (m == u"47")
        return {&Tabelas()[T::SegmentoAPix], &Tabelas()[T::SegmentoBQrCode], &Tabelas()[T::SegmentoJPix], &Tabelas()[T::SegmentoJ52QrCode]};
    if (em(m, {u"30", u"31"}))
        return {&Tabelas()[T::SegmentoJ], &Tabelas()[T::SegmentoJ52]};
    // Segment W comes with segment O only when the item is marked as FGTS; otherwise a null
    // pointer is given in its place.
    if (m == u"11")
        return {&Tabelas()[T::SegmentoO], fgts ? &Tabelas()[T::SegmentoW] : nullptr};
    return {Tabelas().SegmentoN(m)};
}

// The methods listed here are those that can open a lote. One added to RegistrosDaModalidade needs
// a version here too, or headerLote throws for it.
QString VersaoDoLote(const QString& m)
{
    if (em(m, {u"01", u"02", u"03", u"41", u"43", u"44", u"45", u"47"}))
        return QStringLiteral("045");
    if (em(m, {u"30", u"31"}))
        return QStringLiteral("040");
    if (em(m, {u"11", u"16", u"17", u"18", u"21", u"22", u"23", u"24"}))
        return QStringLiteral("012");
    return {};
}

// The order of the tests decides the result. PIX comes before the bank, so method 45 to a payee at
// bank 237 gives 009. The bank comes before the method, so method 41 gives 000 for bank 237 and
// 018 for bank 001.
QString CodigoCompensacao(const QString& bancoFornecedor, const QString& m)
{
    if (pix(m))
        return QStringLiteral("009");
    if (bancoBradesco(bancoFornecedor))
        return QStringLiteral("000");
    // The layout keeps the DOC's code, but the DOC no longer runs: method 03
    // is refused before the file is written, and TEDs go as 41 or 43.
    if (m == u"03")
        return QStringLiteral("700");
    if (em(m, {u"41", u"43", u"44"}))
        return QStringLiteral("018");
    // Reached by methods 01 and 02, among others, when the payee's bank is blank or is not 237.
    return QStringLiteral("000");
}

// Checks the payee's bank and account data that each method needs. It does not stop at the first
// problem, so one item may register several messages.
void RegrasBradescoCnab240(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    // A column holding nothing but spaces counts as empty.
    const auto vazio = [&](const char* coluna) { return texto(&item, coluna).trimmed().isEmpty(); };
    const QString m = texto(&item, "MODALIDADE_PAGAMENTO");
    const bool contaCompleta = !vazio("CODIGO_AGENCIA_FORNECEDOR") && !vazio("DIGITO_AGENCIA_FORNECEDOR") &&
                               !vazio("CONTA_CORRENTE") && !vazio("DIGITO_CONTA_CORRENTE");
    const QString contaIncompleta =
        QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!");
    // For these methods the bank code, agency, account and account digit are required, but not the
    // agency's digit; methods 01 and 05 need that digit as well.
    const bool outroBanco = em(m, {u"03", u"41", u"43", u"44"});

    // A boleto is paid by its code (segment J carries no account of the
    // supplier): neither the supplier's bank nor account is asked of it.
    if (outroBanco && vazio("CODIGO_BANCO_FORNECEDOR"))
        Registra(QStringLiteral("Código banco fornecedor incorreto!"));
    if (m == u"02" && (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("DIGITO_AGENCIA_FORNECEDOR")))
        Registra(QStringLiteral("Verifique a Agencia e dígito da Agência!"));
    if (em(m, {u"01", u"05"}) && !contaCompleta)
        Registra(contaIncompleta);
    if (outroBanco && (vazio("CODIGO_AGENCIA_FORNECEDOR") || vazio("CONTA_CORRENTE") || vazio("DIGITO_CONTA_CORRENTE")))
        Registra(QStringLiteral("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"));
    // Called for every item; the method is not tested here although the message speaks of method
    // 01.
    if (cnab240_generico::NumeroTituloInvalido(item))
        Registra(QStringLiteral("Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"));
    if (m == u"31")
        cnab240_generico::RegrasBoleto(item, true, Registra);
}

}  // namespace cnab240_bradesco

namespace {

using cnab240::texto;

// A text for a field too short for it, never cut: the item is refused with
// the field named.
QString naoCabe(const QString& oQue, qsizetype tamanho, const char* segmento, int inicio, int fim)
{
    // Each arg call fills the lowest marker still open, so the calls must keep the order %1 to %6,
    // and oQue must not contain a marker of its own. The width counts both ends: 33 to 62 gives
    // 30.
    return QStringLiteral("%1 com %2 caracteres não cabe no %3 do arquivo CNAB 240 do Bradesco (posições %4 a %5, %6 caracteres)!")
        .arg(oQue)
        .arg(tamanho)
        .arg(QString::fromUtf8(segmento))
        .arg(inicio)
        .arg(fim)
        .arg(fim - inicio + 1);
}

// The PIX key's shape for its kind (whatever its case) and the PIX texts
// against their fields. Nothing is changed: the file carries them as stored.
QStringList problemasPix(const TDataSet& item, const QString& m)
{
    // The kind is trimmed but the key is not, so spaces around a key take part in its check and
    // its length.
    QStringList p;
    const QString tipo = texto(&item, "TIPO_CHAVE").trimmed();
    const QString chave = texto(&item, "CHAVE_PIX");
    // Kind 05 is refused before ProblemaChavePix is asked, so it gets this bank's message.
    const auto confereChave = [&] {
        if (tipo == u"05")
            p << QStringLiteral("Tipo da chave PIX 05 (dados bancários) não é aceito no arquivo CNAB 240 do Bradesco!");
        else if (const auto problema = ProblemaChavePix(tipo, chave))
            p << *problema;
    };
    // Method 45 always needs its key checked and has no QR text, so it ends here. What follows
    // serves method 47.
    if (m == u"45") {
        confereChave();
        return p;
    }
    const QString qr = texto(&item, "PIX_QRCODE");
    if (qr.trimmed().isEmpty())
        p << QStringLiteral("Pagamento PIX por QR Code sem o texto do QR Code!");
    else if (const auto fora = fontes::ProblemaTextoQrCode(qr))
        p << *fora;
    // The two records have separate limits and each gives its own message: a text of 50 characters
    // fails only for segment B, one of 80 fails for both.
    if (qr.size() > 30)
        p << naoCabe(QStringLiteral("Texto do QR Code PIX"), qr.size(), "segmento B", 33, 62);
    if (qr.size() > 79)
        p << naoCabe(QStringLiteral("Texto do QR Code PIX"), qr.size(), "segmento J-52", 132, 210);
    // With a QR code the key is optional, so an empty one passes. One that is present must fit the
    // 30 columns of J-52: a key of 36 characters would fit the 99 columns of segment B but is
    // refused here.
    if (!chave.isEmpty()) {
        confereChave();
        if (chave.size() > 30)
            p << naoCabe(QStringLiteral("Chave PIX"), chave.size(), "segmento J-52", 211, 240);
    }
    return p;
}

}  // namespace

const TBancoCnab240& BancoBradescoCnab240()
{
    // The callbacks return references to records in the static table, so the records stay valid
    // between calls. The item's values are computed by the generic bank's function, and the bank's
    // differences lie in the records.
    static const TBancoCnab240 banco{
        .Tabelas = cnab240_bradesco::Tabelas,
        .HeaderLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_bradesco::Tabelas()[TabelaCnab240::HeaderLote]; },
        .TrailerLote = [](const ContextoCnab240&) -> const RegistroCnab240& { return cnab240_bradesco::Tabelas()[TabelaCnab240::TrailerLote]; },
        .ValoresDoItem = BancoCnab240Generico().ValoresDoItem,
        .RegistrosDoItem =
            [](const ContextoCnab240& c) {
                // Only the value 1 marks an FGTS payment. ValidaItem reads the column in the same
                // way, which keeps the checked records equal to the ones listed here.
                return cnab240_bradesco::RegistrosDaModalidade(
                    cnab240::metodoDoLote(c), c.Item->FieldByStaticName("PAGAMENTO_FGTS")->AsInteger() == 1);
            },
        .ValorDoDetalhe = cnab240::ValorDoDetalhe,
    };
    return banco;
}

const TDescritorLeiaute& DescritorBradescoCnab240()
{
    // The records are reached through a function, so making the descriptor does not build them.
    // The width 240 is given twice, to the tables and to the verification, and both must agree.
    static const TDescritorLeiaute d{
        .Leiaute = TLeiauteRemessa::BradescoCnab240,
        .Nome = "BradescoCnab240",
        .Rotina = "bradescocnab240",
        // As the generic file it varies: the payees' documents follow the
        // configuration.
        .Politica = {.Nome = QStringLiteral("Bradesco CNAB 240"), .Tag = QStringLiteral("7863"),
                     .CpfCnpj = TRegraCpfCnpj::Configuracao, .Modalidade = TRegraModalidade::AntesDasProprias,
                     .Diretorio = TTesteDiretorio::AntesDoNome},
        .Tabelas = [] { return TabelasDoLeiaute(cnab240_bradesco::Tabelas().Registros(), 240); },
        .Verificacao = {.CodigoBanco = 237, .LeiauteDoLote = "CNAB 240", .Familia = TFamiliaVerificacao::Cnab240,
                        .Largura = 240},
        .Retorno = "bradescocnab240",
    };
    return d;
}

// The reference leads into the static descriptor, so it stays valid after the writer is gone.
const TPoliticaRemessa& TEscritorBradescoCnab240::Politica() const { return DescritorBradescoCnab240().Politica; }

// Runs the bank's rules first, then checks whether the file can carry the item, going from the
// broad checks to the single fields.
void TEscritorBradescoCnab240::ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra)
{
    cnab240_bradesco::RegrasBradescoCnab240(item, Registra);
    const QString m = texto(&item, "MODALIDADE_PAGAMENTO");
    const TRegistrosDoItem registros =
        cnab240_bradesco::RegistrosDaModalidade(m, item.FieldByStaticName("PAGAMENTO_FGTS")->AsInteger() == 1);
    // Later problems are gathered instead of registered at once, because the field check further
    // down runs only while this list is empty. Messages from the bank's rules are already
    // registered and do not hold it back.
    QStringList problemas;
    cnab240_generico::RecusaOQueOArquivoNaoLeva(item, registros, QStringLiteral("CNAB 240 do Bradesco"),
                                                [&](const QString& p) { problemas << p; });
    // Without a method or records there is nothing to measure the item against, so what was found
    // so far is reported and the other checks are skipped.
    if (m.trimmed().isEmpty() || registros.vazio()) {
        for (const QString& p : problemas)
            Registra(p);
        return;
    }
    problemas << CabecalhosQueNaoCabem(item, m);
    cnab240_generico::RecusaCodigoDeBarrasECredito(item, QStringLiteral("237"), [&](const QString& p) { problemas << p; });
    // Method 03 is passed as the DOC method; this is where such an item is refused before writing.
    if (const auto p = codbar_item::ProblemaModalidadeDoc(item, {u"03"}, codbar_item::UseTed4143()))
        problemas << *p;
    if (m == u"45" || m == u"47")
        problemas << problemasPix(item, m);
    // An amount of zero or less has its own message (the run's): its fields
    // are not checked again.
    if (problemas.isEmpty() && validacao_.Base().Pagamento && validacao_.Base().Parametro &&
        cnab240::dinheiro(&item, "VALOR_BRUTO") > Currency()) {
        // A context for this item alone, made from the run's base data; the condition above has
        // made sure that the payment and the parameters are present.
        ContextoCnab240 c = validacao_.DoItem(item, m);
        try {
            // Must come before the field check, which works on this same context.
            Banco().ValoresDoItem(c);
            // Assigning loses no message, since the list is known to be empty at this point.
            problemas = cnab240::CamposQueNaoCabem(registros, c);
        } catch (const EConvertError& e) {
            // A value that cannot be converted becomes a message for this item instead of leaving
            // the validation as an exception.
            problemas << e.Message();
        }
    }
    for (const QString& p : problemas)
        Registra(p);
}

// The writer is declared before the run that uses it and so outlives it; Executa has finished by
// the time the function returns.
void GeraPagamentoEletronicoBradescoCnab240(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha)
{
    TEscritorBradescoCnab240 escritor;
    TExecucaoRemessa(Envio, Senha, escritor).Executa();
}
