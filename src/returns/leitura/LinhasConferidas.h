#pragma once
// The lines of a return file as they were split and checked, and their bytes
// read again, a window of the file at a time, while the reading goes: each
// line is read against a sum of its bytes taken when it was checked, so that
// a file changed in between is told apart from the file checked.
#include "platform/app/BigBuffer.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <optional>
#include <vector>

class QFile;

namespace retorno {

class LinhasConferidas {
public:
    // A line split at place inicio of the file, its bytes in bytes.
    void Nota(qint64 inicio, int tamanho, const char* bytes);
    // Room for the lines a file of that many bytes holds when each is
    // largura columns and a line end (more are noted all the same).
    void Reserva(qint64 bytes, int largura);
    // The line noted last taken back; the lines after the first n.
    void TiraUltima() { linhas_.pop_back(); }
    void Corta(size_t n) { linhas_.resize(n); }
    size_t Tamanho() const { return linhas_.size(); }
    bool Vazia() const { return linhas_.empty(); }

    // The bytes of line i read again from the file (valid until the next
    // line is read); nothing when they are no longer the bytes checked.
    std::optional<QLatin1StringView> Le(QFile& arquivo, int i);

private:
    struct Linha {
        qint64 inicio;
        int tamanho;
        quint32 soma;
    };
    std::vector<Linha, BigAllocator<Linha>> linhas_;
    // The bytes last read from the file, from the place inicioJanela_:
    // lines are mostly asked in order, and the next ones are read with one.
    QByteArray janela_;
    qint64 inicioJanela_ = 0;
};

}  // namespace retorno
