#pragma once
// The claim a print takes on what it numbers or marks (an account's cheques,
// the boletos' bank numbers, the trade bills), in any session: taken without
// waiting, so that a second run stops before it sends anything; and the array
// literals the checks under the claim bind as one parameter.
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

class TQuery;

class ReservaDeImpressao {
public:
    enum Classe { ContaDeCheques = 4702, Impressoes = 4703 };
    // Keys of the Impressoes class.
    enum : qint64 { NumerosDosBoletos = 1, Duplicatas = 2 };

    // Outside a transaction the claim lasts until this object goes; inside
    // the host's transaction, until that transaction ends, since what the run
    // writes is seen by the other sessions only then. A session that dies
    // lets its claim go with it.
    ReservaDeImpressao(Classe classe, qint64 chave);
    ~ReservaDeImpressao();
    ReservaDeImpressao(const ReservaDeImpressao&) = delete;
    ReservaDeImpressao& operator=(const ReservaDeImpressao&) = delete;
    bool Obtida() const { return obtida_; }
    // Who holds the claim this object did not get, for the refusal:
    // " (estação 10.0.0.7, usuário maria)", empty when it cannot be told.
    QString Detentor() const;

private:
    Classe classe_;
    qint64 chave_;
    bool obtida_ = false;
    bool daSessao_ = false;
};

// The array literal of a list of keys ("{1,2,3}").
QString ListaDeChaves(const std::vector<qint64>& chaves);
// The array literal of texts, each element quoted.
QString ListaDeTextos(const QStringList& textos);
// The array literal of texts that may be null (NULL, unquoted).
QString ListaComNulos(const std::vector<std::optional<QString>>& textos);

// Runs a prepared UPDATE ... RETURNING of one key column in one unit of the
// library's own (a savepoint inside the host's transaction) and gives the keys
// it changed.
std::set<qint64> ChavesAlteradas(TQuery& Atualizacao);
