#pragma once
// The host's return screen, as the return exports receive it. Host and library
// both compile this header, so nothing here may depend on which copy of the
// code created the object: no Qt meta-object, no qobject_cast, no signal
// connected by member pointer; the grid follows the data set through TDataLink.
// The library reaches only Edit2, Q_Retorno, ModoRetorno, Label8, b_processa
// and Q_LocalizaPagamento; the rest is the host's.
#include "framework/C_Form.h"
#include "platform/app/Application.h"
#include "platform/app/FormatFloat.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <zorva/errors.h>

#include <QAbstractTableModel>
#include <QAnyStringView>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QHash>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <vector>

// What a bank answers of a payment: paid; scheduled or changed, still at the
// bank (it pays on the date); refused or not made (a payment the bank
// cancelled too), which frees the part to be sent again; or a code that no
// table of the bank names, which is neither: the item stays sent and
// unanswered, and the clerk asks the bank.
enum class RespostaBanco { Paga, Agendada, Recusada, Desconhecida };

// A bank's occurrence codes sorted by what they mean, each list its codes
// separated by blanks.
struct OcorrenciasDoBanco {
    const char* pagas;
    const char* agendadas;
    const char* recusadas;
    // A code the lists do not name, and a line without any code.
    RespostaBanco outras;
    RespostaBanco semCodigo;
    // Only the first code (IR1) is the bank's answer.
    bool soPrimeira;
    // Mode 1 is the file's consistency: a code of a payment made then only
    // says the bank took the payment, which it still holds.
    bool consistenciaNoModoUm;
};

// The FEBRABAN table the CNAB 240 banks share, by the texts of
// SignificadoOcorrencia: paid, scheduled or changed, and the refusals (the
// payer's or the bank's cancellation and an exclusion among them).
inline constexpr char kFebrabanPagas[] = "00 03";
inline constexpr char kFebrabanAgendadas[] = "BD BE";
inline constexpr char kFebrabanRecusadas[] =
    "01 02 AA AB AC AD AE AF AG AH AI AJ AK AL AM AN AO AP AQ AR AS AT AU AV AW AX AY AZ BA BB BC BF HA HB HC "
    "HD HE HF HG HH HI HJ HK TA";
inline constexpr OcorrenciasDoBanco kOcorrenciasFebrabanPrimeira{kFebrabanPagas, kFebrabanAgendadas,
                                                                 kFebrabanRecusadas, RespostaBanco::Desconhecida,
                                                                 RespostaBanco::Desconhecida, true, false};
inline constexpr OcorrenciasDoBanco kOcorrenciasFebrabanAlguma{kFebrabanPagas, kFebrabanAgendadas,
                                                               kFebrabanRecusadas, RespostaBanco::Desconhecida,
                                                               RespostaBanco::Desconhecida, false, false};
inline constexpr OcorrenciasDoBanco kOcorrenciasHsbc{kFebrabanPagas, kFebrabanAgendadas,
                                                     kFebrabanRecusadas, RespostaBanco::Desconhecida,
                                                     RespostaBanco::Desconhecida, true, true};
// PAG-FOR's own codes, in every mode: no refusal of its is known.
inline constexpr OcorrenciasDoBanco kOcorrenciasPagFor{"BW HF", "BD HA", "", RespostaBanco::Desconhecida,
                                                       RespostaBanco::Desconhecida, false, false};
// Unibanco: a processed line without a code, or with "00", is paid.
inline constexpr OcorrenciasDoBanco kOcorrenciasUnibanco{"00", "", "", RespostaBanco::Desconhecida,
                                                         RespostaBanco::Paga, true, false};
// Safra: its refusals; any other code is a payment made.
inline constexpr OcorrenciasDoBanco kOcorrenciasSafra{"00", "", "11 12 13 14 15 16 19 20 21", RespostaBanco::Paga,
                                                      RespostaBanco::Paga, true, false};

// The banks a return file can be read for: the name of the bank's export
// ("ex_processar_retorno_" + chave), the name a clerk knows it by, the
// bank's code (empty for the generic layout, whose file names its bank),
// and what its occurrence codes mean.
struct BancoRetorno {
    const char* chave;
    const char* nome;
    const char* codigo;
    const OcorrenciasDoBanco* ocorrencias;
};
inline const std::vector<BancoRetorno>& BancosDeRetorno()
{
    static const std::vector<BancoRetorno> bancos = {
        {"brasil", "Banco do Brasil (CNAB 240)", "1", &kOcorrenciasFebrabanPrimeira},
        {"cnab240", "Outro banco (CNAB 240 genérico)", "", &kOcorrenciasFebrabanPrimeira},
        {"bradescocnab240", "Bradesco (CNAB 240)", "237", &kOcorrenciasFebrabanPrimeira},
        {"real", "Banco Real (CNAB 240)", "356", &kOcorrenciasFebrabanPrimeira},
        {"hsbc", "HSBC (CNAB 240)", "399", &kOcorrenciasHsbc},
        {"itau", "Itaú (CNAB 240)", "341", &kOcorrenciasFebrabanAlguma},
        {"santander", "Santander (CNAB 240)", "33", &kOcorrenciasFebrabanAlguma},
        {"bradesco", "Bradesco (PAG-FOR 500)", "237", &kOcorrenciasPagFor},
        {"unibanco", "Unibanco", "409", &kOcorrenciasUnibanco},
        {"safra", "Safra", "422", &kOcorrenciasSafra},
    };
    return bancos;
}
// The bank of an export's name; nullptr for none.
inline const BancoRetorno* BancoDeRetorno(QAnyStringView chave)
{
    for (const BancoRetorno& b : BancosDeRetorno())
        if (QAnyStringView::equal(chave, QLatin1StringView(b.chave)))
            return &b;
    return nullptr;
}

// What one code means in the bank's table.
inline RespostaBanco SignificadoDoCodigo(const OcorrenciasDoBanco& t, QStringView codigo)
{
    auto em = [&](const char* lista) {
        for (QLatin1StringView resto(lista); !resto.isEmpty();) {
            const qsizetype fim = resto.indexOf(QLatin1Char(' '));
            if (codigo == (fim < 0 ? resto : resto.first(fim)))
                return true;
            resto = fim < 0 ? QLatin1StringView() : resto.sliced(fim + 1);
        }
        return false;
    };
    if (em(t.pagas))
        return RespostaBanco::Paga;
    if (em(t.agendadas))
        return RespostaBanco::Agendada;
    if (em(t.recusadas))
        return RespostaBanco::Recusada;
    return t.outras;
}

// What a line's codes (codigo(i), IR1 to IR5 trimmed, empty for none) answer
// in the screen's mode: a payment made among them, else a scheduling, else
// a refusal, else a code no table names.
template <class Codigo>
RespostaBanco RespostaDasOcorrencias(const OcorrenciasDoBanco& t, int modo, Codigo&& codigo)
{
    bool algum = false, paga = false, agendada = false, recusada = false;
    for (int i = 0; i < (t.soPrimeira ? 1 : 5); ++i) {
        const QString c = codigo(i);
        if (c.isEmpty())
            continue;
        algum = true;
        switch (SignificadoDoCodigo(t, c)) {
        case RespostaBanco::Paga: paga = true; break;
        case RespostaBanco::Agendada: agendada = true; break;
        case RespostaBanco::Recusada: recusada = true; break;
        case RespostaBanco::Desconhecida: break;
        }
    }
    RespostaBanco r = !algum      ? t.semCodigo
                      : paga      ? RespostaBanco::Paga
                      : agendada  ? RespostaBanco::Agendada
                      : recusada  ? RespostaBanco::Recusada
                                  : RespostaBanco::Desconhecida;
    if (r == RespostaBanco::Paga && t.consistenciaNoModoUm && modo == 1)
        r = RespostaBanco::Agendada;
    return r;
}

// What the bank's occurrence codes mean. The CNAB 240 banks share the
// FEBRABAN table; the other layouts have codes of their own and show the code.
inline QString SignificadoOcorrencia(const QString& banco, const QString& codigo)
{
    static const QStringList cnab240 = {"brasil", "cnab240", "bradescocnab240", "real", "hsbc", "itau", "santander"};
    if (!cnab240.contains(banco))
        return QString();
    static const QHash<QString, const char*> febraban = {
        {"00", "Crédito ou débito efetivado"},
        {"01", "Insuficiência de fundos - débito não efetuado"},
        {"02", "Crédito ou débito cancelado pelo pagador/credor"},
        {"03", "Débito autorizado pela agência - efetuado"},
        {"AA", "Controle inválido"},
        {"AB", "Tipo de operação inválido"},
        {"AC", "Tipo de serviço inválido"},
        {"AD", "Forma de lançamento inválida"},
        {"AE", "Tipo/número de inscrição inválido"},
        {"AF", "Código de convênio inválido"},
        {"AG", "Agência/conta corrente/DV inválido"},
        {"AH", "Número sequencial do registro no lote inválido"},
        {"AI", "Código de segmento de detalhe inválido"},
        {"AJ", "Tipo de movimento inválido"},
        {"AK", "Código da câmara de compensação do favorecido inválido"},
        {"AL", "Código do banco favorecido inválido"},
        {"AM", "Agência mantenedora do favorecido inválida"},
        {"AN", "Conta corrente/DV do favorecido inválido"},
        {"AO", "Nome do favorecido não informado"},
        {"AP", "Data do lançamento inválida"},
        {"AQ", "Tipo/quantidade da moeda inválido"},
        {"AR", "Valor do lançamento inválido"},
        {"AS", "Aviso ao favorecido - identificação inválida"},
        {"AT", "Tipo/número de inscrição do favorecido inválido"},
        {"AU", "Logradouro do favorecido não informado"},
        {"AV", "Número do local do favorecido não informado"},
        {"AW", "Cidade do favorecido não informada"},
        {"AX", "CEP/complemento do favorecido inválido"},
        {"AY", "Sigla do estado do favorecido inválida"},
        {"AZ", "Código/nome do banco depositário inválido"},
        {"BA", "Código/nome da agência depositária não informado"},
        {"BB", "Seu número inválido"},
        {"BC", "Nosso número inválido"},
        {"BD", "Inclusão efetuada com sucesso (agendado)"},
        {"BE", "Alteração efetuada com sucesso"},
        {"BF", "Exclusão efetuada com sucesso"},
        {"HA", "Lote não aceito"},
        {"HB", "Inscrição da empresa inválida para o contrato"},
        {"HC", "Convênio com a empresa inexistente/inválido"},
        {"HD", "Agência/conta corrente da empresa inexistente/inválida"},
        {"HE", "Tipo de serviço inválido para o contrato"},
        {"HF", "Conta corrente da empresa com saldo insuficiente"},
        {"HG", "Lote de serviço fora de sequência"},
        {"HH", "Lote de serviço inválido"},
        {"HI", "Arquivo não aceito"},
        {"HJ", "Tipo de registro inválido"},
        {"HK", "Código remessa/retorno inválido"},
        {"TA", "Lote não aceito - totais do lote com diferença"},
    };
    const auto it = febraban.constFind(codigo);
    return it == febraban.cend() ? QString() : QString::fromUtf8(*it);
}

// The return grid's rows. A memory data set whose rows the grid reads without
// moving the cursor; a reading of a million lines keeps them by column.
class TRetornoDataSet : public TMemDataSet {
public:
    explicit TRetornoDataSet(QObject* owner = nullptr) : TMemDataSet(owner) { useCompactRows(true); }
    int StoredRowCount() const { return int(rows_.size()); }
    Variant StoredValue(int row, int column) const { return StoredCell(row, column); }
    // The stored value of the named column.
    Variant StoredValue(int row, const QString& column) const
    {
        return StoredValue(row, FieldByName(column)->Index());
    }
};

// A read-only grid over the return rows: captions, amounts as money, dates,
// and codes with their meaning.
class TRetornoGridModel : public QAbstractTableModel, public TDataLink {
public:
    explicit TRetornoGridModel(TRetornoDataSet* dataSet, QObject* parent = nullptr)
        : QAbstractTableModel(parent), dataSet_(dataSet)
    {
        dataSet_->AddLink(this);
    }
    ~TRetornoGridModel() override
    {
        if (LinkedDataSet())
            LinkedDataSet()->RemoveLink(this);
    }

    // The bank whose codes the grid explains (an export's name, "itau").
    QString Banco;
    // Runs after the rows change (the screen sizes its columns).
    std::function<void()> AposRecarregar;

    // The grid's caption of a column.
    static QString Legenda(const QString& campo)
    {
        static const QHash<QString, const char*> legendas = {
            {"ID", "Nº"},
            {"SITUACAO", "Situação"},
            {"CGC", "CPF/CNPJ"},
            {"FORNECEDOR", "Fornecedor"},
            {"BANCO", "Banco"},
            {"AGENCIA", "Agência"},
            {"DIGITO_AGENCIA", "Díg. Ag."},
            {"CONTA_CORRENTE", "Conta"},
            {"DIGITO_CONTA_CORRENTE", "Díg. Conta"},
            {"CAMPO_TOTAL", "Favorecido"},
            {"NUMERO_PAGAMENTO", "Item"},
            {"VALOR_DOCUMENTO", "Valor Documento"},
            {"VALOR_PAGAMENTO", "Valor Pago"},
            {"TIPO_DOCUMENTO", "Tipo Doc."},
            {"FORMA_PAGAMENTO", "Forma Pagto."},
            {"DATA_VENCIMENTO", "Vencimento"},
            {"DATA_PAGAMENTO", "Pagamento"},
            {"IR1", "Ocorrência 1"},
            {"IR2", "Ocorrência 2"},
            {"IR3", "Ocorrência 3"},
            {"IR4", "Ocorrência 4"},
            {"IR5", "Ocorrência 5"},
            {"NUMERO_TITULO", "Título"},
            {"TIPO", "Tipo"},
            {"CODIGO_BANCO", "Banco Arquivo"},
            {"ID_TITULO_PAGAR_MODALIDADE", "Parcela"},
            {"PROCESSAR", "Processar"},
            {"AGENDAMENTO", "Agendado"},
        };
        const auto it = legendas.constFind(campo);
        return it == legendas.cend() ? campo : QString::fromUtf8(*it);
    }

    // The text a clerk reads in a cell.
    QString Texto(int row, int column) const
    {
        const Variant& v = dataSet_->StoredValue(row, column);
        if (VarIsNull(v))
            return QString();
        const TField* f = dataSet_->Field(column);
        const QString campo = f->FieldName();
        if (f->DataType() == TFieldType::Date)
            return v.toDate().toString(formatSettings().qtDateFormat());
        if (f->DataType() == TFieldType::BCD)
            return FormatFloat(QStringLiteral("#,##0.00"), VarToCurrency(v));
        const QString texto = VarToStr(v);
        // An accepted scheduling settles nothing: the row says what it is.
        if (campo == u"SITUACAO" && texto == u"OK" && VarToStr(dataSet_->StoredValue(row, QStringLiteral("AGENDAMENTO"))) == u"1")
            return QStringLiteral("OK - Agendado");
        if (campo == u"TIPO") {
            if (texto == u"D")
                return QStringLiteral("Título");
            if (texto == u"T")
                return QStringLiteral("Transferência");
            if (texto == u"X")
                return QStringLiteral("Não determinado");
        }
        if (campo == u"AGENDAMENTO" || campo == u"PROCESSAR")
            return texto == u"1" ? QStringLiteral("Sim") : QStringLiteral("Não");
        if (campo.size() == 3 && campo.startsWith(u"IR")) {
            const QString significado = SignificadoOcorrencia(Banco, texto);
            if (!significado.isEmpty())
                return texto + QStringLiteral(" - ") + significado;
        }
        return texto;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !LinkedDataSet() ? 0 : dataSet_->StoredRowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !LinkedDataSet() ? 0 : dataSet_->FieldCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!LinkedDataSet() || index.row() >= dataSet_->StoredRowCount() || index.column() >= dataSet_->FieldCount())
            return QVariant();
        if (role == Qt::DisplayRole)
            return Texto(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return alinhamento(index.column());
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || !LinkedDataSet() || section >= dataSet_->FieldCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return Legenda(dataSet_->Field(section)->FieldName());
        if (role == Qt::TextAlignmentRole)
            return alinhamento(section);
        return QVariant();
    }

    void DataSetChanged() override { reload(); }
    void RecordChanged(TField*) override { reload(); }

private:
    // Numbers and amounts to the right, as their captions.
    QVariant alinhamento(int column) const
    {
        const TFieldType t = dataSet_->Field(column)->DataType();
        const bool numero = t == TFieldType::BCD || t == TFieldType::LargeInt || t == TFieldType::FMTBcd;
        return QVariant::fromValue(Qt::Alignment((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    void reload()
    {
        beginResetModel();
        endResetModel();
        if (AposRecarregar)
            AposRecarregar();
    }
    TRetornoDataSet* dataSet_;
};

class TF_Processar_Retorno : public TF_Single_Form {
public:
    explicit TF_Processar_Retorno(QObject* owner = nullptr) : TF_Single_Form(owner, QStringLiteral("F_Processar_Retorno"))
    {
        SetCaption(QStringLiteral("Processar Arquivo Retorno"));
        SetPosition(TPosition::poScreenCenter);
        // Centred on the screen, and no larger than it.
        QSize tamanho(980, 520);
        if (const QScreen* tela = QGuiApplication::primaryScreen(); tela && !tela->availableGeometry().isEmpty())
            tamanho = tamanho.boundedTo(tela->availableGeometry().size() - QSize(16, 48));
        SetClientSize(tamanho.width(), tamanho.height());

        TSpeedButton* processa = BotaoBarra(ToolBar1, QStringLiteral("b_processa"), QStringLiteral("&Processa Retorno"),
                                            QStringLiteral("Baixa os pagamentos confirmados pelo banco"), 140, 26);
        processa->setEnabled(false);
        processa->OnClick = [this](QObject*) { executa(AoProcessar); };
        b_processa = processa;
        B_Ler = BotaoBarra(ToolBar1, QStringLiteral("B_Ler"), QStringLiteral("&Ler Arquivo"),
                           QStringLiteral("Lê o arquivo retorno do banco escolhido"), 100, 26);
        B_Ler->OnClick = [this](QObject*) { B_LerClick(); };
        B_Ler->SetTabOrder(0);
        processa->SetTabOrder(1);
        ToolBar1->Arrange();

        auto* painel = new TPanel(this, QStringLiteral("Panel1"));
        painel->SetAlign(TAlign::alTop);
        painel->SetHeight(96);
        auto* campos = new QGridLayout(painel);
        campos->setContentsMargins(8, 6, 8, 4);
        CB_Banco = new TComboBox(painel, QStringLiteral("CB_Banco"));
        CB_Banco->SetDropDownList(true);
        for (const BancoRetorno& b : BancosDeRetorno())
            CB_Banco->addItem(QString::fromUtf8(b.nome), QString::fromLatin1(b.chave));
        auto* edit2 = new TEdit(painel, QStringLiteral("Edit2"));
        Edit2 = edit2;
        B_Arquivo = new TSpeedButton(painel, QStringLiteral("B_Arquivo"));
        B_Arquivo->SetCaption(QStringLiteral("..."));
        B_Arquivo->SetHint(QStringLiteral("Escolhe o arquivo retorno"));
        B_Arquivo->OnClick = [this](QObject*) { B_ArquivoClick(); };
        auto* label8 = new TLabel(painel, QStringLiteral("Label8"));
        label8->SetCaption(QStringLiteral("Confirmação de Agendamento"));
        label8->SetFontBold(true);
        label8->SetFontColor(clNavy);
        Label8 = label8;
        campos->addWidget(new QLabel(QStringLiteral("Banco"), painel), 0, 0);
        campos->addWidget(CB_Banco, 0, 1, 1, 2);
        campos->addWidget(new QLabel(QStringLiteral("Arquivo"), painel), 1, 0);
        campos->addWidget(Edit2, 1, 1);
        campos->addWidget(B_Arquivo, 1, 2);
        campos->addWidget(Label8, 2, 0, 1, 3);
        campos->setColumnStretch(1, 1);

        Q_Retorno = new TRetornoDataSet(this);
        Q_Retorno->SetName(QStringLiteral("Q_Retorno"));
        DefineColunasRetorno(*Q_Retorno);
        Q_Retorno->Open();

        Q_LocalizaPagamento = new TQuery(this);
        Q_LocalizaPagamento->SetName(QStringLiteral("Q_LocalizaPagamento"));
        Q_LocalizaPagamento->SetDatabaseName(QStringLiteral("Data_Base"));
        Q_LocalizaPagamento->SQL().SetLines({
            QStringLiteral("select i.sequencial_item_pagamento /*PRG #3756*/"),
            QStringLiteral("  from zorva_fin.item_pagamento_eletronico i"),
            QStringLiteral(" where i.id_titulo_pagar_modalidade = :id_titulo_pagar_modalidade"),
        });

        auto* painelGrade = new TPanel(this, QStringLiteral("Panel2"));
        painelGrade->SetAlign(TAlign::alClient);
        auto* grade = new QVBoxLayout(painelGrade);
        grade->setContentsMargins(4, 0, 4, 4);
        DBGrid1 = new QTableView(painelGrade);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid1->verticalHeader()->hide();
        // Column widths come from the first rows a reading shows, not from
        // every one of a return of many thousand lines.
        DBGrid1->horizontalHeader()->setResizeContentsPrecision(100);
        DBGrid1->horizontalHeader()->setStretchLastSection(false);
        gridModel_ = new TRetornoGridModel(Q_Retorno, this);
        gridModel_->AposRecarregar = [this] { AjustaColunas(); };
        DBGrid1->setModel(gridModel_);
        grade->addWidget(DBGrid1);
        AjustaColunas();
    }

    // The 28 columns of the return grid, in their order.
    static void DefineColunasRetorno(TMemDataSet& q)
    {
        const int texto = 26;
        q.ClearFieldDefs();
        q.AddFieldDef(QStringLiteral("ID"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("SITUACAO"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("CGC"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("FORNECEDOR"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("BANCO"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("AGENCIA"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("DIGITO_AGENCIA"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("CONTA_CORRENTE"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("DIGITO_CONTA_CORRENTE"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("CAMPO_TOTAL"), TFieldType::String, 51);
        q.AddFieldDef(QStringLiteral("NUMERO_PAGAMENTO"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("VALOR_DOCUMENTO"), TFieldType::BCD);
        q.AddFieldDef(QStringLiteral("VALOR_PAGAMENTO"), TFieldType::BCD);
        q.AddFieldDef(QStringLiteral("TIPO_DOCUMENTO"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("FORMA_PAGAMENTO"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("DATA_VENCIMENTO"), TFieldType::Date);
        q.AddFieldDef(QStringLiteral("DATA_PAGAMENTO"), TFieldType::Date);
        q.AddFieldDef(QStringLiteral("IR1"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR2"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR3"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR4"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("IR5"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("NUMERO_TITULO"), TFieldType::String, texto);
        q.AddFieldDef(QStringLiteral("TIPO"), TFieldType::String, 1);
        q.AddFieldDef(QStringLiteral("CODIGO_BANCO"), TFieldType::LargeInt);
        // Exact: the payment part's key may have more digits than a 64-bit integer.
        q.AddFieldDef(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), TFieldType::FMTBcd);
        q.AddFieldDef(QStringLiteral("PROCESSAR"), TFieldType::LargeInt);
        q.AddFieldDef(QStringLiteral("AGENDAMENTO"), TFieldType::LargeInt);
    }

    // The bank chosen (an export's name, "itau").
    QString BancoEscolhido() const { return CB_Banco->currentData().toString(); }
    // Chooses the bank by its export's name; false for a bank without one.
    bool EscolheBanco(const QString& chave)
    {
        const int i = CB_Banco->findData(chave.trimmed().toLower());
        if (i < 0)
            return false;
        CB_Banco->setCurrentIndex(i);
        return true;
    }

    // Widths from the captions and the texts, within a bound, so a long
    // name or occurrence text does not push the other columns away.
    void AjustaColunas()
    {
        DBGrid1->resizeColumnsToContents();
        for (int c = 0; c < gridModel_->columnCount(); ++c)
            if (DBGrid1->columnWidth(c) > 320)
                DBGrid1->setColumnWidth(c, 320);
    }
    // After a reading: the bank whose rows the grid holds, whose codes it
    // explains and whose rules the settlement follows.
    void MostraLeitura(const QString& banco)
    {
        BancoLido = banco;
        gridModel_->Banco = banco;
        AjustaColunas();
        DBGrid1->viewport()->update();
    }
    // The grid's model outlives the form's own part of the object (Qt frees
    // children later), so it must no longer call back into it.
    ~TF_Processar_Retorno() override { gridModel_->AposRecarregar = nullptr; }

    TRetornoGridModel* Grade() const { return gridModel_; }

    TComboBox* CB_Banco;         // bank (the host's; readers do not touch it)
    QLineEdit* Edit2;            // full path of the return file
    TSpeedButton* B_Arquivo;
    TSpeedButton* B_Ler;
    TRetornoDataSet* Q_Retorno;
    // 0 = confirmation of payments, 1 = confirmation of scheduling or
    // consistency of the file.
    int ModoRetorno = 0;
    QLabel* Label8;
    QToolButton* b_processa;
    TQuery* Q_LocalizaPagamento;
    QTableView* DBGrid1;
    // The bank of the rows in the grid; empty before the first reading.
    QString BancoLido;

    // The host's work behind the buttons: reading the file through the bank's
    // export, and the settlement of the rows read.
    std::function<void(TF_Processar_Retorno&)> AoLer;
    std::function<void(TF_Processar_Retorno&)> AoProcessar;

    void B_LerClick()
    {
        if (Edit2->text().trimmed().isEmpty()) {
            MessageDlg(QStringLiteral("Informe o arquivo retorno!"), TMsgDlgType::Warning, mbOK);
            return;
        }
        executa(AoLer);
    }

    void B_ArquivoClick()
    {
        FileDialogOptions opcoes;
        opcoes.title = QStringLiteral("Arquivo retorno");
        opcoes.filter = QStringLiteral("Arquivos retorno (*.RET *.TXT)|*.RET;*.TXT;*.ret;*.txt|Todos (*.*)|*.*");
        opcoes.initialDir = Edit2->text().isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                : QFileInfo(Edit2->text()).absolutePath();
        const QString escolhido = Dialogs().OpenFile(opcoes);
        if (!escolhido.isEmpty())
            Edit2->setText(escolhido);
    }

private:
    // A button's work: the silent abort says nothing (the user was told), any
    // other error is shown.
    void executa(const std::function<void(TF_Processar_Retorno&)>& trabalho)
    {
        if (!trabalho)
            return;
        try {
            trabalho(*this);
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            MessageDlg(e.Message(), TMsgDlgType::Error, mbOK);
        } catch (const std::exception& e) {
            MessageDlg(QString::fromUtf8(e.what()), TMsgDlgType::Error, mbOK);
        }
    }

    TRetornoGridModel* gridModel_;
};
