/*
 * Holds the database routines that forms and reports share: lookups, the current company and user,
 * the server's date, sequence numbers, edits of SQL text and the rows of ZORVA.CLAUSULA_IN.
 * Lookups run on a LocalQuery that ends with the call, so they return values, not fields. Key and
 * configuration column names pass checkIdentifier before they are joined into SQL text, and values
 * are bound as parameters. Database errors generally reach the caller as exceptions, but
 * LogotipoEmpresa turns them into a null pointer.
 */
#include "framework/U_Rotinas_Banco.h"

#include "platform/app/Application.h"

#include <zorva/errors.h>

#include <QRegularExpression>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// A query with no owner on "Data_Base", freed when it goes out of scope.
struct LocalQuery {
    TQuery q;
    LocalQuery() { q.SetDatabaseName(kDataBase); }
    void line(const QString& l) { q.SQL().Add(l); }
    void bind(const NamedValues& values) { LigaValores(q, values); }
};

// Names placed into SQL text must look like names (a column, a qualified name).
void checkIdentifier(const QString& name)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)*$"));
    // The pattern accepts names joined by dots, such as ZORVA_FIS.EMPRESA, and rejects an empty
    // string, a leading digit, spaces and quotes.
    if (!re.match(name).hasMatch())
        throw EDatabaseError(QStringLiteral("Nome inválido: '%1'").arg(name));
}

// Builds and opens the query behind BuscaValor and BuscaRegistro. CampoChave is a plain string and
// is checked; Tabela, Campo and Condicao come as SqlText and are joined in as they are.
void openBuscaQuery(LocalQuery& lq, SqlText Tabela, SqlText Campo, const QString& CampoChave, SqlText Condicao,
                    const Variant& Valor, const NamedValues& Valores)
{
    checkIdentifier(CampoChave.trimmed());
    lq.line(QStringLiteral("SELECT ") + Campo.str() + QStringLiteral(" FROM ") + Tabela.str() +
            QStringLiteral(" WHERE ") + CampoChave.trimmed() + QStringLiteral(" = :1"));
    // The parentheses keep an OR inside the condition from bypassing the key: with AND (A OR B)
    // the key must still match.
    if (!Condicao.empty())
        lq.line(QStringLiteral("AND (") + Condicao.str() + u')');
    // The key is bound after these, so a pair named 1 in Valores cannot replace it.
    lq.bind(Valores);
    lq.q.ParamByName(QStringLiteral("1")).SetValue(Valor);
    lq.q.Open();
}

}  // namespace

// A pair whose name the query lacks is skipped, so one list can serve several queries; a parameter
// without a pair is left as it was.
void LigaValores(TQuery& Query, const NamedValues& Valores)
{
    for (const auto& [name, value] : Valores)
        if (TParam* p = Query.Params().FindParam(name))
            p->SetValue(value);
}

bool VerificaPermissao(const QString&, const QString&) { return true; }

QString NomeEmpresa(double CodigoEmpresa)
{
    // Zero or less means all companies and needs no query; an unknown code gives an empty string
    // further down.
    if (CodigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    LocalQuery lq;
    lq.line(QStringLiteral("select RAZAO_SOCIAL NOME from ZORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    lq.q.ParamByName(QStringLiteral("empresa")).SetAsFloat(CodigoEmpresa);
    lq.q.Open();
    if (lq.q.IsEmpty())
        return QString();
    return lq.q.FieldByName(QStringLiteral("NOME"))->AsString().toUpper();
}

// No row, a null logo, bytes that QImage cannot decode and a std::exception give the same null
// pointer, so the caller needs one test but cannot tell them apart.
std::unique_ptr<QImage> LogotipoEmpresa()
{
    try {
        LocalQuery lq;
        lq.line(QStringLiteral("SELECT LOGOTIPO FROM ZORVA_FIS.EMPRESA"));
        lq.line(QStringLiteral(" WHERE CODIGO_EMPRESA = ZORVA.PKG_ZORVA__GET_EMPRESA()"));
        lq.q.Open();
        if (lq.q.IsEmpty() || lq.q.FieldByName(QStringLiteral("LOGOTIPO"))->IsNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(lq.q.FieldByName(QStringLiteral("LOGOTIPO"))->AsBytes()))
            return nullptr;
        return image;
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString UsuarioAtual()
{
    LocalQuery lq;
    // session_user is the role that logged in; it does not follow SET ROLE.
    lq.line(QStringLiteral("SELECT upper(session_user::text) AS \"USER\""));
    lq.q.Open();
    return lq.q.Field(0)->AsString();
}

int CodigoUsuarioAtual()
{
    LocalQuery lq;
    lq.line(QStringLiteral("SELECT oid::integer AS codigo_user FROM pg_roles WHERE rolname = session_user"));
    lq.q.Open();
    return int(lq.q.FieldByName(QStringLiteral("CODIGO_USER"))->AsInteger());
}

// Takes the first column of the first row, even when several rows match; with no row the Variant
// is empty.
Variant BuscaValor(SqlText Tabela, SqlText Campo, const QString& CampoChave, SqlText Condicao, const Variant& Valor,
                   const NamedValues& Valores)
{
    LocalQuery lq;
    openBuscaQuery(lq, Tabela, Campo, CampoChave, Condicao, Valor, Valores);
    if (lq.q.IsEmpty() || lq.q.FieldCount() == 0)
        return Variant();
    return lq.q.Field(0)->Value();
}

// Copies the first row into parameters, because its fields go away with the local query. Each
// parameter has the field's type and upper-case name, but a value is stored as text and a null as
// an empty Variant.
std::unique_ptr<TParams> BuscaRegistro(SqlText Tabela, SqlText Campo, const QString& CampoChave, SqlText Condicao,
                                       const Variant& Valor, const NamedValues& Valores)
{
    LocalQuery lq;
    openBuscaQuery(lq, Tabela, Campo, CampoChave, Condicao, Valor, Valores);
    if (lq.q.IsEmpty())
        return nullptr;
    auto out = std::make_unique<TParams>();
    for (int i = 0; i < lq.q.FieldCount(); ++i) {
        TField* f = lq.q.Field(i);
        TParam& p = out->CreateParam(f->DataType(), f->FieldName().toUpper(), TParamType::InputOutput);
        p.SetValue(f->IsNull() ? Variant() : Variant(f->AsString()));
    }
    return out;
}

Variant ValorConfiguracao(const QString& Campo)
{
    QString name = Campo.trimmed();
    checkIdentifier(name);
    LocalQuery lq;
    lq.line(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM ZORVA.CONFIG_ZORVA"));
    lq.q.Open();
    if (lq.q.IsEmpty())
        return Variant();
    // The result column carries no qualifier, so the part after the last dot is looked up:
    // CONFIG_ZORVA.X is read as X.
    return lq.q.FieldByName(name.section(u'.', -1))->Value();
}

Variant EmpresaAtual()
{
    LocalQuery lq;
    lq.line(QStringLiteral("select ZORVA.PKG_ZORVA__GET_EMPRESA() EMPRESA"));
    lq.q.Open();
    return Variant(int(lq.q.FieldByName(QStringLiteral("EMPRESA"))->AsInteger()));
}

void SubstituiSQL(TQuery& Query, const QString& Procura, const QString& Substitui)
{
    // Works line by line, so a search text that spans a line break is not found.
    QStringList lines = Query.SQL().Lines();
    for (QString& l : lines)
        l = SubstituiTexto(l, Procura, Substitui);
    Query.SQL().SetLines(lines);
}

// A malformed name, an unknown one and an object that is not a sequence give the same "não existe"
// message. nextval moves the sequence on and a rollback does not undo it, so the numbers can have
// gaps.
double ProximoSequencial(const QString& Sequencia)
{
    const QString name = Sequencia.trimmed();
    const QString notFound = QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!");
    try {
        checkIdentifier(name);
    } catch (const EDatabaseError&) {
        throw EDatabaseError(notFound);
    }
    LocalQuery lq;
    lq.line(QStringLiteral("SELECT nextval(CAST(:sequencia AS regclass)) SEQUENCIAL"));
    lq.q.ParamByName(QStringLiteral("sequencia")).SetAsString(name);
    try {
        lq.q.Open();
    } catch (const EDatabaseError& e) {
        // An unknown name, or a name that is not a sequence.
        if (e.SqlState() == u"42P01" || e.SqlState() == u"42809" || e.SqlState() == u"3F000" ||
            e.SqlState() == u"42602")
            throw EDatabaseError(notFound, e.SqlState());
        throw;
    }
    return lq.q.FieldByName(QStringLiteral("SEQUENCIAL"))->AsFloat();
}

namespace {
std::function<QDateTime()>& relogioServidor()
{
    // Empty until DefineRelogioServidor sets it, and again if that is given an empty function;
    // DataServidor then asks the database.
    static std::function<QDateTime()> r;
    return r;
}
}  // namespace

void DefineRelogioServidor(std::function<QDateTime()> Relogio) { relogioServidor() = std::move(Relogio); }

QDateTime DataServidor()
{
    if (relogioServidor())
        return relogioServidor()();
    LocalQuery lq;
    // clock_timestamp moves on inside a transaction, while now() would stay at the transaction's
    // start.
    lq.line(QStringLiteral("SELECT clock_timestamp()::timestamp AS Data"));
    lq.q.Open();
    return lq.q.FieldByName(QStringLiteral("Data"))->AsDateTime();
}

// A closed set, or an empty one that is not inserting, gives false. Blobs and memos count as
// changed when their Modified flag is set. In Edit, old and new values are compared as text, so 10
// changed to 12 and back to 10 is unchanged. In Insert, one filled field is enough, even if a
// default filled it.
bool RegistroAlterado(TDataSet* Query)
{
    if (!Query || !Query->Active() || (Query->IsEmpty() && Query->State() != TDataSetState::Insert))
        return false;
    for (int i = 0; i < Query->FieldCount(); ++i) {
        TField* f = Query->Field(i);
        if ((f->DataType() == TFieldType::Blob || f->DataType() == TFieldType::Memo) && f->Modified())
            return true;
        if (Query->State() == TDataSetState::Edit) {
            if (VarToStr(f->NewValue()) != VarToStr(f->OldValue()))
                return true;
        } else if (Query->State() == TDataSetState::Insert) {
            if (!f->IsNull())
                return true;
        }
    }
    return false;
}

void LimpaClausulaIn(int Chave)
{
    LocalQuery lq;
    lq.line(QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    lq.q.ParamByName(QStringLiteral("Chave")).SetAsInteger(Chave);
    lq.q.ExecSQL();
}

// Adds one value under Chave in the column that fits its kind: numbers in NUMERO, dates in DATA,
// text in CARACTER. Another kind throws before any SQL runs. Rows from earlier calls stay, so a
// key that is used again for a new list needs LimpaClausulaIn first.
void InsereClausulaIn(int Chave, const Variant& Valor)
{
    QString column;
    TFieldType type;
    switch (VarKindOf(Valor)) {
    case VarKind::SmallInt:
    case VarKind::Integer:
    case VarKind::Int64:
    case VarKind::Double:
    case VarKind::Currency:
        column = QStringLiteral("NUMERO ) ");
        type = VarKindOf(Valor) == VarKind::Currency ? TFieldType::BCD
               : VarKindOf(Valor) == VarKind::Double ? TFieldType::Float
                                                     : TFieldType::LargeInt;
        break;
    case VarKind::Date:
    case VarKind::DateTime:
        column = QStringLiteral("DATA )");
        type = TFieldType::DateTime;
        break;
    case VarKind::String:
        column = QStringLiteral("CARACTER ) ");
        type = TFieldType::String;
        break;
    default:
        throw Exception(QStringLiteral("Tipo de dado inválido!"));
    }
    LocalQuery lq;
    lq.line(QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN ( CHAVE , "));
    lq.line(column);
    lq.line(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    lq.q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(Chave);
    TParam& dados = lq.q.ParamByName(QStringLiteral("DADOS"));
    dados.SetDataType(type);
    dados.SetValue(Valor);
    lq.q.ExecSQL();
}

QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substitui)
{
    if (Procura.isEmpty())
        return Texto;
    QString out;
    qsizetype from = 0;
    for (;;) {
        qsizetype at = Texto.indexOf(Procura, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        out += Texto.mid(from, at - from);
        out += Substitui;
        // The search resumes in the original text after the match, so inserted text is not
        // searched again: replacing "::" by ":" turns "::::" into "::".
        from = at + Procura.size();
    }
    out += Texto.mid(from);
    return out;
}

// Switches marked parts of the SQL off and on without losing them. For a criterion A, the (I) and
// (F) markers are complete comments around the part; switching off merges them into one comment
// that opens and closes with A(R). Colons double on the way, so x = :p becomes x = ::p, and are
// halved again when the part is activated.
void AtivaCriterio(TQuery& Query, const QStringList& Criterios, bool Ativa)
{
    QString text = Query.SQL().Text();
    for (const QString& x : Criterios) {
        const QString activeStart = QStringLiteral("/*") + x + QStringLiteral("(I)*/");
        const QString activeEnd = QStringLiteral("/*") + x + QStringLiteral("(F)*/");
        const QString removedStart = QStringLiteral("/*") + x + QStringLiteral("(R)");
        const QString removedEnd = x + QStringLiteral("(R)*/");
        const QString findStart = Ativa ? removedStart : activeStart;
        const QString findEnd = Ativa ? removedEnd : activeEnd;
        const QString putStart = Ativa ? activeStart : removedStart;
        const QString putEnd = Ativa ? activeEnd : removedEnd;
        for (;;) {
            qsizetype s = text.indexOf(findStart);
            qsizetype e = text.indexOf(findEnd, s < 0 ? 0 : s + findStart.size());
            // The loop ends because a converted part no longer has the markers searched for. A
            // start marker without its end also stops it and stays as it is.
            if (s < 0 || e < 0)
                break;
            qsizetype partEnd = e + findEnd.size();
            QString part = text.mid(s, partEnd - s);
            part = SubstituiTexto(part, findStart, putStart);
            part = SubstituiTexto(part, findEnd, putEnd);
            part = Ativa ? SubstituiTexto(part, QStringLiteral("::"), QStringLiteral(":"))
                         : SubstituiTexto(part, QStringLiteral(":"), QStringLiteral("::"));
            text = text.left(s) + part + text.mid(partEnd);
        }
    }
    Query.SQL().SetText(text);
}

// The client name is replaced by the computer name when it is blank, shorter than four characters,
// one of two fixed texts, or contains "?" or "ÿ". For example, "PC1" has three characters and
// gives the computer name.
QString NomeEstacaoDe(const QString& clientName, const QString& computerName)
{
    const QString trimmed = clientName.trimmed();
    bool useComputer = trimmed.isEmpty() || trimmed == u"Console" || trimmed == u"MS Sans Serif" ||
                       trimmed.size() < 4 || clientName.contains(u'?') || clientName.contains(QChar(0x00FF));
    return (useComputer ? computerName : clientName).toUpper();
}

QString NomeEstacao() { return NomeEstacaoDe(GetEnvironmentVariable(QStringLiteral("ClientName")), ComputerName()); }

// The caller owns the query. The reference is assigned after Open succeeds, so if Open throws, the
// new query is freed and the caller's pointer keeps its old value.
TQuery* AbreQuery(TQuery*& Query, SqlText SQL, const NamedValues& Valores)
{
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("data_base"));
    q->SQL().Clear();
    q->SQL().Add(SQL.str());
    LigaValores(*q, Valores);
    q->Open();
    Query = q.release();
    return Query;
}

int EntidadeAtiva(double IdEntidade)
{
    LocalQuery lq;
    lq.line(QStringLiteral(" select ativa "));
    lq.line(QStringLiteral("   from zorva_ven.entidade "));
    lq.line(QStringLiteral("  where id_entidade = :id_entidade "));
    lq.q.ParamByName(QStringLiteral("id_entidade")).SetAsFloat(IdEntidade);
    lq.q.Open();
    // An unknown id gives 0, which the caller cannot tell from a stored 0.
    if (lq.q.IsEmpty())
        return 0;
    return int(lq.q.FieldByName(QStringLiteral("ativa"))->AsInteger());
}

int LiberacaoVencimento(double CodigoEmpresa, double CodigoFornecedor, const QString& NumeroTitulo,
                        const QString& UsuarioLiberado, const QDateTime& DataVencimento)
{
    LocalQuery lq;
    lq.line(QStringLiteral("select zorva_fin.pkg_titulo_pagar__liberacaovencimentopagar(:codigo_empresa,  "));
    lq.line(QStringLiteral(":codigo_fornecedor, "));
    lq.line(QStringLiteral(":numero_titulo,  "));
    lq.line(QStringLiteral(":usuario_liberado,"));
    lq.line(QStringLiteral(":data_vencimento )liberacao  "));
    lq.q.ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(CodigoEmpresa);
    lq.q.ParamByName(QStringLiteral("codigo_fornecedor")).SetAsFloat(CodigoFornecedor);
    lq.q.ParamByName(QStringLiteral("numero_titulo")).SetAsString(NumeroTitulo);
    lq.q.ParamByName(QStringLiteral("usuario_liberado")).SetAsString(UsuarioLiberado);
    lq.q.ParamByName(QStringLiteral("data_vencimento")).SetAsDateTime(DataVencimento);
    lq.q.Open();
    // The code comes from the database function and is passed on without interpretation.
    return int(lq.q.FieldByName(QStringLiteral("liberacao"))->AsInteger());
}

void LeParametrosSessao(QString& Linhas)
{
    LocalQuery lq;
    lq.q.SetDatabaseName(QStringLiteral("data_base"));
    lq.line(QStringLiteral("select * from zorva.zorva_session where name like '*BDE*%' order by n_value"));
    lq.q.Open();
    QStringList lines;
    for (lq.q.First(); !lq.q.Eof(); lq.q.Next()) {
        // The marker is cut from the name, so a row named *BDE*LANG with value X becomes the line
        // LANG=X.
        QString name = lq.q.FieldByName(QStringLiteral("NAME"))->AsString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines << name + u'=' + lq.q.FieldByName(QStringLiteral("C_VALUE"))->AsString();
    }
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    Linhas = text;
    // The rows are deleted once read, so a second call returns an empty text until new ones are
    // stored. The same query object runs the delete, so it is closed before its SQL changes;
    // Linhas is already filled if the delete throws.
    lq.q.Close();
    lq.q.SQL().SetText(QStringLiteral("delete from zorva.zorva_session where name like '*BDE*%'"));
    lq.q.ExecSQL();
}
