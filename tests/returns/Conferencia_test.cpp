// A return file is checked as a whole before its lines are read: a file in
// UTF-8, a line wider than the layout, a CNAB 240 header of another bank or
// of a remittance is refused, the grid emptied of the last reading's rows and
// the button off; the mode and caption stay.
#include "RetornoTeste.h"

#include "returns/ProcessarRetorno.h"

namespace {

QString cabecalho240(const QString& banco, const QString& remessa = "2")
{
    return Linha(240).em(1, banco).em(8, "0").em(143, remessa);
}
QString segA(const QString& banco, const QString& item, const QString& nome = "FORNECEDOR")
{
    return Linha(240).em(1, banco).em(8, "3").em(14, "A").em(21, "001").em(44, nome).em(74, item)
        .em(94, "10032024").em(155, "15032024").em(163, "000000000012345").em(231, "00");
}

QByteArray arquivoDe(const QList<QByteArray>& linhas)
{
    QByteArray b;
    for (const QByteArray& l : linhas)
        b += l + "\r\n";
    return b;
}

class ConferenciaTeste : public RetornoTeste {
protected:
    void dados() override { itensPadrao(); }

    // A first reading that leaves a row, mode 0 and the button on.
    void leituraAnterior()
    {
        tela_ = std::make_unique<TF_Processar_Retorno>();
        le(ProcessarRetornoBrasil, {cabecalho240("001"), segA("001", "101"), trailer240("001")});
        ASSERT_EQ(linhas(), 1);
        tela_->ModoRetorno = 7;
        tela_->Label8->setText("anterior");
        dialogos_->records.clear();
    }
    // The file is refused with one warning holding the texts, the grid empty.
    void confereRecusa(const std::string& caso, const QStringList& textos)
    {
        ASSERT_EQ(dialogos_->records.size(), 1u) << caso;
        EXPECT_EQ(dialogos_->records[0].type, int(TMsgDlgType::Warning)) << caso;
        for (const QString& t : textos)
            EXPECT_TRUE(dialogos_->records[0].text.contains(t))
                << caso << ": " << dialogos_->records[0].text.toStdString();
        // The last reading's rows are not shown under this file's name.
        EXPECT_EQ(linhas(), 0) << caso;
        EXPECT_EQ(tela_->ModoRetorno, 7) << caso;
        EXPECT_EQ(tela_->Label8->text(), "anterior") << caso;
        EXPECT_FALSE(tela_->b_processa->isEnabled()) << caso;
    }
    // A file's bytes, read or refused with the texts.
    struct Caso {
        std::string nome;
        Leitor leitor;
        QByteArray conteudo;
        QStringList textos;  // empty: the file is read
    };
    void confereArquivos(const std::vector<Caso>& casos)
    {
        for (const Caso& c : casos) {
            leituraAnterior();
            tela_->Edit2->setText(arquivo(c.conteudo));
            loteDoBanco(bancoDoLeitor(c.leitor, {}));
            if (c.textos.isEmpty()) {
                c.leitor(*tela_);
                // At most the word that no line is of an open item.
                for (const DialogRecord& r : dialogos_->records)
                    EXPECT_EQ(r.type, int(TMsgDlgType::Information)) << c.nome << ": " << r.text.toStdString();
                continue;
            }
            EXPECT_THROW(c.leitor(*tela_), EAbort) << c.nome;
            confereRecusa(c.nome, c.textos);
        }
    }
};

// Each layout's width: a line as wide reads, one character more is refused;
// UTF-8 anywhere in the file (a BOM, an accented name) is refused.
TEST_F(ConferenciaTeste, Utf8ELinhaLargaDemaisRecusadasComAGradeLimpa)
{
    const QByteArray nomeUtf8 = QString::fromUtf8("JOSÉ DA CONCEIÇÃO").toUtf8();
    auto comBytes = [](const QString& linha, int coluna, const QByteArray& bytes) {
        QByteArray b = linha.toLatin1();
        b.replace(coluna - 1, bytes.size(), bytes);
        return b;
    };
    const QString pagFor0 = Linha(500).em(68, "0").em(106, "1");
    const QString pagForT = Linha(500).em(1, "9");
    const QString safra0 = Linha(400).em(1, "0").em(2, "2");
    const QString safraT = Linha(400).em(1, "9");
    confereArquivos({
        {"CNAB 240 de 240 colunas é lido", ProcessarRetornoBrasil,
         arquivoDe({cabecalho240("001").toLatin1(), segA("001", "102").toLatin1(), trailer240("001").toLatin1()}), {}},
        {"CNAB 240 com linha de 241", ProcessarRetornoBrasil,
         arquivoDe({cabecalho240("001").toLatin1(), (segA("001", "102") + "X").toLatin1(),
                    trailer240("001").toLatin1()}),
         {"linha 2", "241 caracteres", "240"}},
        {"CNAB 240 com nome em UTF-8", ProcessarRetornoItau,
         arquivoDe({cabecalho240("341").toLatin1(), comBytes(segA("341", "102"), 44, nomeUtf8),
                    trailer240("341").toLatin1()}),
         {"linha 2", "UTF-8"}},
        {"CNAB 240 com UTF-8 nas duas últimas colunas", ProcessarRetornoBrasil,
         arquivoDe({cabecalho240("001").toLatin1(), comBytes(segA("001", "102"), 239, "\xC3\x89"),
                    trailer240("001").toLatin1()}),
         {"linha 2", "UTF-8"}},
        {"CNAB 240 com UTF-8 nas colunas 8 e 9", ProcessarRetornoBrasil,
         arquivoDe({cabecalho240("001").toLatin1(), comBytes(segA("001", "102"), 8, "\xC3\x89"),
                    trailer240("001").toLatin1()}),
         {"linha 2", "UTF-8"}},
        {"UTF-8 com BOM na primeira linha", ProcessarRetornoCNAB240,
         arquivoDe({"\xEF\xBB\xBF" + cabecalho240("001").toLatin1(), trailer240("001").toLatin1()}),
         {"linha 1", "UTF-8"}},
        {"PAG-FOR de 500 é lido", ProcessarRetornoBradesco, arquivoDe({pagFor0.toLatin1(), pagForT.toLatin1()}), {}},
        {"PAG-FOR com linha de 501", ProcessarRetornoBradesco,
         arquivoDe({pagFor0.toLatin1(), (pagForT + "X").toLatin1()}), {"linha 2", "501 caracteres", "500"}},
        {"Unibanco com linha de 501", ProcessarRetornoUnibanco,
         arquivoDe({QString(Linha(500).em(1, "0")).toLatin1(), QByteArray(501, ' ')}),
         {"linha 2", "501 caracteres", "500"}},
        {"Safra de 400 é lido", ProcessarRetornoSafra, arquivoDe({safra0.toLatin1(), safraT.toLatin1()}), {}},
        {"Safra com linha de 401", ProcessarRetornoSafra,
         arquivoDe({(safra0 + "X").toLatin1(), safraT.toLatin1()}), {"linha 1", "401 caracteres", "400"}},
        {"Safra com UTF-8 de três bytes", ProcessarRetornoSafra,
         arquivoDe({safra0.toLatin1(), comBytes(safraT, 10, "\xE2\x82\xAC")}), {"linha 2", "UTF-8"}},
    });
}

// Windows-1252 bytes that are no UTF-8 sequence stay readable text, and a
// shorter line reads as before.
TEST_F(ConferenciaTeste, Windows1252ELinhasCurtasSaoLidas)
{
    QByteArray linha = segA("001", "101", "").toLatin1();
    const QByteArray nome = "A\xC7\xC3O \xE9 \xC2";  // Ç followed by Ã, é followed by a blank, Â at the end
    linha.replace(43, nome.size(), nome);
    const QByteArray curta = segA("001", "102").left(233).toLatin1();
    tela_->Edit2->setText(arquivo(cabecalho240("001").toLatin1() + "\r\n" + linha + "\r\n" + curta + "\r\n"
                                  + trailer240("001").toLatin1() + "\r\n"));
    ProcessarRetornoBrasil(*tela_);
    confere("windows-1252 e linha curta",
            {{{"FORNECEDOR", QString::fromUtf8("AÇÃO é Â")}}, {{"NUMERO_PAGAMENTO", "102"}, {"IR1", "00"}}});
}

// A CNAB 240 file header naming another bank, or marking a remittance, is
// refused; the generic reader takes any bank; a file without a header reads.
TEST_F(ConferenciaTeste, CabecalhoCnab240DeOutroBancoOuDeRemessa)
{
    struct Caso {
        std::string nome;
        Leitor leitor;
        QStringList linhas;
        QStringList textos;
    };
    const QString remessa = "Atenção! Não pode ser processado no Retorno um arquivo de Remessa!";
    const Caso casos[] = {
        {"Itaú lendo arquivo do Bradesco", ProcessarRetornoItau,
         {cabecalho240("237"), segA("237", "102"), trailer240("237")}, {"banco 237", "banco 341"}},
        {"BB lendo arquivo do Santander", ProcessarRetornoBrasil,
         {cabecalho240("033"), segA("033", "102"), trailer240("033")}, {"banco 033", "banco 001"}},
        {"HSBC lendo arquivo do BB", ProcessarRetornoHSBC,
         {cabecalho240("001"), segA("001", "102"), trailer240("001")}, {"banco 001", "banco 399"}},
        {"remessa do BB", ProcessarRetornoBrasil, {cabecalho240("001", "1"), segA("001", "102"), trailer240("001")},
         {remessa}},
        {"remessa no genérico", ProcessarRetornoCNAB240,
         {cabecalho240("104", "1"), segA("104", "102"), trailer240("104")}, {remessa}},
        {"remessa do Real", ProcessarRetornoREAL, {cabecalho240("356", "1"), segA("356", "102"), trailer240("356")},
         {remessa}},
        {"genérico aceita qualquer banco", ProcessarRetornoCNAB240,
         {cabecalho240("104"), segA("104", "102"), trailer240("104")}, {}},
        {"sem cabeçalho nem trailer", ProcessarRetornoBrasil,
         {segA("237", "102"), segA("237", "104"), segA("237", "104")}, {}},
    };
    for (const Caso& c : casos) {
        leituraAnterior();
        if (c.textos.isEmpty()) {
            le(c.leitor, c.linhas);
            EXPECT_TRUE(dialogos_->records.empty()) << c.nome;
            EXPECT_EQ(linhas(), 1) << c.nome;
            EXPECT_EQ(valor(1, "NUMERO_PAGAMENTO"), "102") << c.nome;
            continue;
        }
        EXPECT_THROW(le(c.leitor, c.linhas), EAbort) << c.nome;
        confereRecusa(c.nome, c.textos);
    }
}

// A byte below 0x20 in a record refuses the file naming the line and the
// column, in every reader; what follows the trailer (a DOS file's padding)
// is not a record. The old end mark (Ctrl+Z) ends the text only after the
// last record: before one it is a damaged file. Another layout's header is said to be another bank's file
// before its lines are found too short for the reader's layout.
TEST_F(ConferenciaTeste, CaractereDeControleEArquivoDeOutroLeiaute)
{
    auto comByte = [](const QString& linha, int coluna, char byte) {
        QByteArray b = linha.toLatin1();
        b[coluna - 1] = byte;
        return b;
    };
    const QByteArray cab = cabecalho240("001").toLatin1(), fim = trailer240("001").toLatin1();
    const QByteArray pagFor0 = QString(Linha(500).em(68, "0").em(106, "1")).toLatin1();
    const QByteArray pagForD = QString(Linha(500).em(1, "1").em(120, "D102").em(279, "BW")).toLatin1();
    const QByteArray pagForT = QString(Linha(500).em(1, "9")).toLatin1();
    const QByteArray safra0 = QString(Linha(400).em(1, "0").em(2, "2")).toLatin1();
    const QByteArray safraT = QString(Linha(400).em(1, "9")).toLatin1();
    const QByteArray itau = arquivoDe({cabecalho240("341").toLatin1(), segA("341", "102").toLatin1(),
                                       trailer240("341").toLatin1()});
    confereArquivos({
        {"NUL no código de ocorrência", ProcessarRetornoBrasil, arquivoDe({cab, comByte(segA("001", "102"), 231, 0), fim}),
         {"linha 2", "na coluna 231, um caractere de controle (código 0)", "Peça o arquivo ao banco de novo"}},
        {"linha de 240 NULs", ProcessarRetornoItau,
         arquivoDe({cabecalho240("341").toLatin1(), QByteArray(240, '\0'), trailer240("341").toLatin1()}),
         {"linha 2", "na coluna 1,"}},
        {"TAB no detalhe do PAG-FOR", ProcessarRetornoBradesco, arquivoDe({pagFor0, comByte(pagForD, 20, 9), pagForT}),
         {"linha 2", "na coluna 20, um caractere de controle (código 9)"}},
        {"NUL no Unibanco", ProcessarRetornoUnibanco,
         arquivoDe({QString(Linha(500).em(1, "0")).toLatin1(), comByte(Linha(500).em(1, "1"), 300, 0)}),
         {"linha 2", "coluna 300"}},
        {"NULs depois do trailer não contam", ProcessarRetornoSafra,
         arquivoDe({safra0, safraT}) + QByteArray(300, '\0'), {}},
        {"NULs depois do trailer CNAB 240", ProcessarRetornoBrasil,
         arquivoDe({cab, segA("001", "102").toLatin1(), fim, QByteArray(240, '\0')}), {}},
        {"NULs no fim de um arquivo que se lê até o fim", ProcessarRetornoUnibanco,
         arquivoDe({QString(Linha(500).em(1, "0")).toLatin1(), QString(Linha(500).em(1, "9")).toLatin1(),
                    QByteArray(500, '\0'), QByteArray(" \t\0")}),
         {}},
        {"só NULs", ProcessarRetornoSafra, QByteArray(400, '\0'), {"O arquivo de retorno está vazio."}},
        {"Ctrl+Z entre dois detalhes do CNAB 240", ProcessarRetornoBrasil,
         arquivoDe({cab, segA("001", "101").toLatin1(), "\x1A", segA("001", "102").toLatin1(), fim}),
         {"A linha 3 do arquivo de retorno tem, na coluna 1, o caractere de fim de arquivo (Ctrl+Z, código 26), e "
          "há registros depois dele: o arquivo foi danificado."}},
        {"Ctrl+Z no fim de um detalhe do PAG-FOR", ProcessarRetornoBradesco,
         arquivoDe({pagFor0, pagForD.left(499) + "\x1A", pagForD, pagForT}), {"A linha 2", "na coluna 500"}},
        {"Ctrl+Z antes do trailer do Safra", ProcessarRetornoSafra, arquivoDe({safra0, "\x1A", safraT}),
         {"A linha 2", "Ctrl+Z"}},
        {"Ctrl+Z depois do último registro é o fim do texto", ProcessarRetornoBrasil,
         arquivoDe({cab, segA("001", "102").toLatin1(), fim}) + "\x1A\r\n\x1A", {}},
        {"Ctrl+Z no fim do trailer, texto depois dele", ProcessarRetornoSafra,
         arquivoDe({safra0, safraT + "\x1A", "LIXO"}), {}},
        {"Ctrl+Z no fim de um arquivo que se lê até o fim", ProcessarRetornoUnibanco,
         arquivoDe({QString(Linha(500).em(1, "0")).toLatin1(), QString(Linha(500).em(1, "9")).toLatin1()}) + "\x1A",
         {}},
        {"Itaú CNAB 240 no PAG-FOR", ProcessarRetornoBradesco, itau,
         {"O arquivo não é um retorno do Bradesco (PAG-FOR): a primeira linha é o cabeçalho de um arquivo "
          "CNAB 240 do banco 341."}},
        {"Unibanco no Safra", ProcessarRetornoSafra,
         arquivoDe({QString(Linha(500).em(1, "02RETORNO08CONTAS A PAGAR").em(67, "409UNIBANCO")).toLatin1(),
                    QString(Linha(500).em(1, "1")).toLatin1()}),
         {"O arquivo não é um retorno do Safra: a primeira linha é o cabeçalho de um arquivo do banco 409."}},
        {"Safra sem banco no cabeçalho no Unibanco", ProcessarRetornoUnibanco,
         arquivoDe({safra0, QString(Linha(400).em(1, "1").em(38, "D102")).toLatin1(), safraT}),
         {"O arquivo não é um retorno do Unibanco: a primeira linha é o cabeçalho de um arquivo de outro leiaute, de "
          "400 colunas (Safra), não dos 500 do leiaute deste banco."}},
        {"PAG-FOR no Safra", ProcessarRetornoSafra,
         arquivoDe({QString(Linha(500).em(1, "0").em(68, "0").em(106, "1")).toLatin1(), pagForD, pagForT}),
         {"O arquivo não é um retorno do Safra: a primeira linha é o cabeçalho de um arquivo de outro leiaute, de "
          "500 colunas (Bradesco (PAG-FOR) ou Unibanco), não dos 400 do leiaute deste banco."}},
        {"Safra no PAG-FOR", ProcessarRetornoBradesco,
         arquivoDe({QString(Linha(400).em(1, "02RETORNO11PAGTOS FORNECED").em(77, "422")).toLatin1(), safraT}),
         {"O arquivo não é um retorno do Bradesco (PAG-FOR): a primeira linha é o cabeçalho de um arquivo do "
          "banco 422, de outro leiaute."}},
        {"Safra no Itaú", ProcessarRetornoItau,
         arquivoDe({QString(Linha(400).em(1, "02RETORNO11PAGTOS FORNECED").em(77, "422")).toLatin1(), safraT}),
         {"O arquivo não é um retorno CNAB 240 do banco 341: a primeira linha é o cabeçalho de um arquivo do "
          "banco 422, de outro leiaute."}},
    });
}

// An empty file is refused by every reader in a sentence, before the screen
// changes.
TEST_F(ConferenciaTeste, ArquivoVazioDizQueEstaVazio)
{
    for (const Leitor& leitor : {Leitor(ProcessarRetornoHSBC), Leitor(ProcessarRetornoBradesco),
                                 Leitor(ProcessarRetornoBrasil), Leitor(ProcessarRetornoUnibanco),
                                 Leitor(ProcessarRetornoSafra)}) {
        leituraAnterior();
        tela_->Edit2->setText(arquivo(QByteArray("\r\n")));
        EXPECT_THROW(leitor(*tela_), EAbort);
        confereRecusa("vazio", {"O arquivo de retorno está vazio."});
    }
}

}  // namespace
