#pragma once
// Database and session routines: small questions to the host's database, the
// optional SQL sections of a form's statement, the membership table
// ZORVA.CLAUSULA_IN and the session-table reader of DBSync. Each routine runs
// its statement on "Data_Base" in the host's session and never commits.
#include "platform/db/Query.h"
#include "platform/db/Variant.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A piece of SQL written in the program's own code: it can only be made from a
// string literal, so run-time data can never reach SQL text through it.
class SqlText {
public:
    template <std::size_t N>
    consteval SqlText(const char (&text)[N]) : text_(text), size_(N - 1) {}
    constexpr SqlText() : text_(""), size_(0) {}
    QString str() const { return QString::fromUtf8(text_, qsizetype(size_)); }
    bool empty() const { return size_ == 0; }

private:
    const char* text_;
    std::size_t size_;
};

// Values for the parameters that a condition or statement names.
using NamedValues = std::vector<std::pair<QString, Variant>>;

// Binds each value to the statement's parameter of that name, with the value's
// own type; a name the statement does not use is passed over.
void LigaValores(TQuery& Query, const NamedValues& Valores);

// Permission hook of the print dialogs; the system keeps no permission data, so
// every action is allowed.
bool VerificaPermissao(const QString& Acao, const QString& NomeFormulario);

QString NomeEmpresa(double CodigoEmpresa);
// The logo of the session's current company; nullptr when there is none or it
// cannot be read.
std::unique_ptr<QImage> LogotipoEmpresa();
// The database user of the session (its login name, in upper case) and its id.
QString UsuarioAtual();
int CodigoUsuarioAtual();

// One value by key: SELECT Campo FROM Tabela WHERE CampoChave = :1 [AND (Condicao)].
// Valor is bound with its own type; Null when there is no row.
Variant BuscaValor(SqlText Tabela, SqlText Campo, const QString& CampoChave, SqlText Condicao,
                   const Variant& Valor, const NamedValues& Valores = {});
// The same for a column list: one parameter per column (named after it, with its
// type, the value as text), or nullptr when there is no row.
std::unique_ptr<TParams> BuscaRegistro(SqlText Tabela, SqlText Campo, const QString& CampoChave,
                                       SqlText Condicao, const Variant& Valor, const NamedValues& Valores = {});
// A column of the one-row system configuration; Null when the table is empty.
Variant ValorConfiguracao(const QString& Campo);
Variant EmpresaAtual();
void SubstituiSQL(TQuery& Query, const QString& Procura, const QString& Substitui);
// Next value of a sequence; "Sequence X não existe!" when there is no such sequence.
double ProximoSequencial(const QString& Sequencia);
// The server's wall clock.
QDateTime DataServidor();
// Fixes what DataServidor answers (tests of date rules); an empty function
// gives the server's clock back.
void DefineRelogioServidor(std::function<QDateTime()> Relogio);
bool RegistroAlterado(TDataSet* Query);
void LimpaClausulaIn(int Chave);
void InsereClausulaIn(int Chave, const Variant& Valor);
QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substitui);
void AtivaCriterio(TQuery& Query, const QStringList& Criterios, bool Ativa);
// The name under which the host identifies the workstation.
QString NomeEstacao();
// A new query on "Data_Base" with the statement, opened; the caller frees it.
TQuery* AbreQuery(TQuery*& Query, SqlText SQL, const NamedValues& Valores = {});
int EntidadeAtiva(double IdEntidade);
int LiberacaoVencimento(double CodigoEmpresa, double CodigoFornecedor, const QString& NumeroTitulo,
                        const QString& UsuarioLiberado, const QDateTime& DataVencimento);

// Fills Linhas with NAME=VALUE lines of the session table's "*BDE*" rows (in
// N_VALUE order, every "*BDE*" removed from the name) and deletes those rows.
void LeParametrosSessao(QString& Linhas);

// The same as NomeEstacao, from given values (for the workstation rule alone).
QString NomeEstacaoDe(const QString& clientName, const QString& computerName);
