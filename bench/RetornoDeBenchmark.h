#pragma once
// The return the reading's benchmarks read, and the items it answers: a
// Banco do Brasil CNAB 240 return drawn line by line, and the statements that
// put its items in a database with the schema. Shared by
// bench_retorno_cnab240 and the peer comparison's reader (bench/pares/).
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench_retorno {

// The details of a file of that many lines (two headers, two trailers).
inline int Detalhes(int linhas) { return linhas - 4; }

// A number of field k of detail i, the same in the peer's script
// (bench/pares/retorno_nodenab.js): every field changes from line to line, as
// in a bank's file, so no reading is flattered by a line like the one before.
inline std::uint32_t sorteio(std::uint32_t i, std::uint32_t k)
{
    std::uint32_t x = i * 0x9E3779B1u + k * 0x85EBCA77u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

inline QByteArray linha(QByteArray l)
{
    l.resize(240, ' ');
    return l + "\r\n";
}

inline QByteArray detalheA(int item)
{
    const auto i = std::uint32_t(item);
    QByteArray l(240, ' ');
    auto em = [&](int coluna, const QByteArray& t) { l.replace(coluna - 1, t.size(), t); };
    auto numero = [&](std::uint32_t n, int digitos) { return QByteArray::number(n).rightJustified(digitos, '0', true); };
    auto de = [&](std::initializer_list<const char*> opcoes, std::uint32_t k) {
        return QByteArray(opcoes.begin()[sorteio(i, k) % opcoes.size()]);
    };
    auto data = [&](std::uint32_t k) {
        return numero(1 + sorteio(i, k) % 28, 2) + numero(1 + sorteio(i, k + 1) % 12, 2) + numero(2023 + sorteio(i, k + 2) % 3, 4);
    };
    em(1, "0010001300001A000");
    em(9, numero(i % 100000, 5));
    em(18, de({"000", "018", "700"}, 1));
    em(21, de({"001", "033", "104", "237", "341", "399", "745", "756"}, 2));
    em(24, numero(sorteio(i, 3) % 100000, 5));
    em(29, de({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "X"}, 4));
    em(30, numero(sorteio(i, 5) % 1000000000, 12));
    em(42, de({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "X"}, 6));
    em(43, de({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", " "}, 7));
    const QByteArray nome = de({"COMERCIAL", "DISTRIBUIDORA", "INDUSTRIA", "TRANSPORTES", "MERCADO", "PAPELARIA",
                                "CONSTRUTORA", "AUTO PECAS", "FARMACIA", "LABORATORIO", "ELETRICA", "METALURGICA"},
                               8)
                            + ' '
                            + de({"SAO JOSE", "BOA VISTA", "SANTA RITA", "PAULISTA", "DO SUL", "NOVA ERA", "ALVORADA",
                                  "CENTRAL", "UNIAO", "PROGRESSO", "ESPERANCA", "MODELO", "AURORA"},
                                 9)
                            + ' ' + QByteArray::number(sorteio(i, 11) % 1000) + ' '
                            + de({"LTDA", "ME", "EIRELI", "S A", "EPP"}, 10);
    em(44, nome.left(30));
    em(74, numero(i, 20));
    em(94, data(12));
    em(102, "BRL000000000000000");
    em(120, numero(1 + sorteio(i, 15) % 10000000, 15));
    em(135, numero(sorteio(i, 16) % 1000000000, 20));
    em(155, sorteio(i, 18) % 20 == 0 ? QByteArray("00000000") : data(19));
    em(163, numero(1 + sorteio(i, 22) % 10000000, 15));
    em(230, "0");
    const std::uint32_t r = sorteio(i, 23) % 100;
    em(231, r < 70 ? QByteArray("00") : r < 85 ? QByteArray("BD") : de({"AG", "AN", "AR", "BC", "HF", "01", "AE"}, 24));
    for (int k = 0; k < 4; ++k)
        if (sorteio(i, std::uint32_t(25 + k)) % 4 == 0)
            em(233 + 2 * k, de({"AG", "AN", "AR", "BC", "HF", "01", "AE"}, std::uint32_t(30 + k)));
    return l + "\r\n";
}

// The return: file and lote headers, the details (segment A), lote and file
// trailers.
inline bool EscreveArquivo(const QString& caminho, int linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray dados;
    dados.reserve(10000 * 242);
    // The file header names the paying account (agency 53-57, account 59-70).
    dados += linha(QByteArray("00100000").leftJustified(52, ' ') + "01234 000000056789") + linha("00100011C2003");
    for (int i = 1; i <= Detalhes(linhas); ++i) {
        dados += detalheA(i);
        if (dados.size() >= 10000 * 242) {
            if (f.write(dados) != dados.size())
                return false;
            dados.clear();
        }
    }
    dados += linha("00100015") + linha("00199999");
    return f.write(dados) == dados.size() && f.flush();
}

// One item per detail, without its title, in one Banco do Brasil batch
// recorded as sent from the account the file's header names; every tenth
// already settled. The items are old when their return comes: vacuumed and
// checkpointed last, so that no reading (the first least of all) sets their
// rows' hint bits or meets the checkpoint of the load.
inline std::vector<std::string> Itens(int detalhes)
{
    QFile semPais(QStringLiteral(ZORVA_SOURCE_DIR "/db/test/itens_sem_pais.sql"));
    if (!semPais.open(QIODevice::ReadOnly))
        return {"select cast('no db/test/itens_sem_pais.sql' as integer)"};
    return {"set session_replication_role = replica", semPais.readAll().toStdString(),
            "delete from zorva_fin.item_pagamento_eletronico",
            "insert into zorva_fin.banco (codigo_banco, nome) values (1, 'BANCO DO BRASIL S.A.')",
            "insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia) values (1, 1, '1234')",
            "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa,"
            " numero_conta) values (1, 1, 1, '56789')",
            "insert into zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,"
            " sequencial_conta_corrente, data_pagamento, situacao, nome_arquivo)"
            " values (1, 1, 1, 1, '2025-03-14', 'E', 'PG140301.REM')",
            "insert into zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,"
            " sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno)"
            " select n, 1, 500000 + n, 900000 + n, case when n % 10 = 0 then 'O' end"
            " from generate_series(1, " + std::to_string(detalhes) + ") n",
            "vacuum (freeze, analyze) zorva_fin.item_pagamento_eletronico", "checkpoint"};
}

}  // namespace bench_retorno
