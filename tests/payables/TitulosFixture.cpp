/*
 * Prepares the database and the forms for the payable title tests. The sample is loaded over a
 * connection of its own, outside the per-test transaction, so it stays for later tests. Each test
 * then works inside one open transaction on `conn`, which the forms share through `db`. TearDown
 * depends on its order: forms are freed newest first, datasets closed, the work rolled back, and
 * the handle detached before the connection ends.
 */
#include "TitulosFixture.h"

#include "framework/U_Rotinas_Banco.h"

#include <QFile>

namespace {

std::string arquivo(const char* relativo)
{
    QFile f(QStringLiteral(ZORVA_SOURCE_DIR) + u'/' + QString::fromLatin1(relativo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo;
    return f.readAll().toStdString();
}

}  // namespace

void TitulosTest::SetUpTestSuite()
{
    PGconn* c = testdb::connect();
    // An empty especie_titulo table means the sample is not loaded yet; later suites on the same
    // database skip the scripts.
    if (testdb::scalar(c, "SELECT count(*) FROM zorva_fin.especie_titulo") == "0") {
        testdb::exec(c, arquivo("db/sample/000_company.sql"));
        testdb::exec(c, arquivo("db/sample/200_titulos_pagar.sql"));
        testdb::exec(c, arquivo("db/sample/210_titulo_pagar_detalhe.sql"));
        testdb::exec(c, arquivo("db/sample/220_titulo_pagar_cabecalho.sql"));
    }
    PQfinish(c);
}

void TitulosTest::SetUp()
{
    conn = testdb::connect();
    db.SetHandle(conn);
    exec("BEGIN");
    exec("SELECT zorva.pkg_zorva__set_empresa(1)");
    exec("SELECT zorva.pkg_zorva__set_proibicoes(0, 0, 0)");
    DefineRelogioServidor([] { return QDateTime(Hoje(), QTime(10, 30)); });
}

void TitulosTest::TearDown()
{
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->Free();
    forms.clear();
    DefineRelogioServidor({});
    db.CloseDataSets();
    exec("ROLLBACK");
    db.SetHandle(nullptr);
    PQfinish(conn);
}

TF_Titulo_Pagar* TitulosTest::lista()
{
    auto* f = CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
    forms.push_back(f);
    return f;
}

QStringList TitulosTest::mensagens()
{
    QStringList out;
    // `lidas` is kept between calls, so each record is returned once; records of other kinds are
    // passed over and not seen again.
    for (; lidas < dialogs.records.size(); ++lidas)
        if (dialogs.records[lidas].kind.startsWith(u"message"))
            out << dialogs.records[lidas].text;
    return out;
}

std::string InsereTitulo(int chave, const std::string& colunas, const std::string& valores)
{
    const std::string k = std::to_string(chave);
    std::string nomes = "sequencial_titulo_pagar, codigo_fornecedor, numero_titulo, numero_titulo_banco, sequencial_especie_titulo,"
                        " usuario_criacao, data_emissao";
    std::string vals = k + ", 501, 'T-" + k + "', '.', 1, 'POSTGRES', '2026-06-01'";
    // Defaults a case may replace.
    struct Padrao {
        const char* coluna;
        const char* valor;
    };
    for (const Padrao& p : {Padrao{"codigo_empresa", "1"}, Padrao{"codigo_empresa_local", "1"}, Padrao{"origem", "'D'"},
                            Padrao{"codigo_indice", "1"}, Padrao{"data_vencimento_original", "'2026-06-20'"},
                            Padrao{"data_vencimento", "'2026-06-20'"}, Padrao{"valor", "100"}}) {
        const std::string c = p.coluna;
        // Both sides carry their separators so that only whole names match: "codigo_empresa_local"
        // does not hide the default of "codigo_empresa". This needs the caller's names separated
        // by a comma and one space. A default left in beside a given column would name it twice,
        // which PostgreSQL rejects.
        if ((", " + colunas + ",").find(", " + c + ",") != std::string::npos)
            continue;
        nomes += ", " + c;
        vals += std::string(", ") + p.valor;
    }
    if (!colunas.empty()) {
        nomes += ", " + colunas;
        vals += ", " + valores;
    }
    return "INSERT INTO zorva_fin.titulo_pagar (" + nomes + ") VALUES (" + vals + ")";
}
