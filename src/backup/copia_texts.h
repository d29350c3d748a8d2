#pragma once
// Texts shown by both the backups and the restores.
#include <QString>

namespace vz::backup {

inline const QString kStationsWarning =
    QStringLiteral("Atenção \r\nVerifique se Existe Alguma Estação em Uso Com o Modulo Dudud \r\n, Será Necessario "
                   "Encerrar a Aplicação.\r\nEste Processo pode Demorar Alguns Minutos.");
inline const QString kNotAvailableNow = QStringLiteral("Arquivo Não Disponível no Momento");
inline const QString kTryAgain = QStringLiteral("Tente Novamente");

} // namespace vz::backup
