#include "transfer/transfer_data_file.h"

#include "machine.h"

void TransferDataFile(Machine&, std::int16_t) {}
