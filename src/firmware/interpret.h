// The "interpret" service. There is no Forth here: boot loaders send a few fixed texts, which are told
// apart by their length alone and get the answers that their senders need.
#pragma once

#include "firmware/prom_args.h"

#include <string>

namespace vexmir {

/// Two of the texts define words of the client's own and ask for an ihandle to call them through.
/// This is it; no node or instance stands behind it.
inline constexpr std::uint32_t kClientWordsIHandle = 0xdeadbee2;

void prom_service_interpret(prom_args* call);
/// "call-method" on `kClientWordsIHandle`.
void prom_call_client_word(const std::string& word, prom_args* call);

} // namespace vexmir
