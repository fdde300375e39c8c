// Named parameters of any SQL text. The pieces of the scan follow each other
// and cover the text; the parsed text is the original with each ":name" in
// turn replaced by "$n" of its name (with a blank on a side where it would
// glue to the text beside it), and nothing else changed.
#include "FuzzInput.h"
#include "platform/db/SqlParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const std::vector<SqlSegment> pecas = scanSql(sql);
    int fim = 0;
    for (size_t k = 0; k < pecas.size(); ++k) {
        const SqlSegment& p = pecas[k];
        FUZZ_CHECK(p.start == fim);
        FUZZ_CHECK(p.length > 0);
        FUZZ_CHECK(p.closed || k + 1 == pecas.size());
        FUZZ_CHECK(p.kind != SqlSegmentKind::Code || k == 0 || pecas[k - 1].kind != SqlSegmentKind::Code);
        fim = p.start + p.length;
    }
    FUZZ_CHECK(fim == sql.size());

    const ParsedSql r = parseSqlParameters(sql);
    for (int a = 0; a < r.names.size(); ++a)
        for (int b = a + 1; b < r.names.size(); ++b)
            FUZZ_CHECK(r.names[a].compare(r.names[b], Qt::CaseInsensitive) != 0);

    // A parameter is the one place where the texts differ (':' against '$').
    qsizetype i = 0, j = 0;
    int ocorrencia = 0;
    const QString& t = r.text;
    while (i < sql.size() && j < t.size()) {
        if (sql[i] == t[j]) {
            ++i;
            ++j;
            continue;
        }
        FUZZ_CHECK(sql[i] == u':' && ocorrencia < r.occurrences.size());
        if (t[j] == u' ')
            ++j;
        const QString& nome = r.occurrences[ocorrencia++];
        FUZZ_CHECK(!nome.isEmpty());
        FUZZ_CHECK(QStringView(sql).mid(i + 1, nome.size()) == nome);
        int indice = -1;
        for (int k = 0; k < r.names.size() && indice < 0; ++k)
            if (r.names[k].compare(nome, Qt::CaseInsensitive) == 0)
                indice = k;
        FUZZ_CHECK(indice >= 0);
        const QString marca = u'$' + QString::number(indice + 1);
        FUZZ_CHECK(QStringView(t).mid(j, marca.size()) == marca);
        i += 1 + nome.size();
        j += marca.size();
        if (j < t.size() && t[j] == u' ' && (i >= sql.size() || sql[i] != u' '))
            ++j;
    }
    FUZZ_CHECK(i == sql.size() && j == t.size());
    FUZZ_CHECK(ocorrencia == r.occurrences.size());
    return 0;
}
