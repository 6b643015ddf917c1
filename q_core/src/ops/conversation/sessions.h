// The conversation steps the document and vault operations build on:
// reading and writing a session file, recording a turn, beginning and
// entering a conversation.
#pragma once

#include "ops/conversation/conversations.h"
#include "ops/conversation/session_store.h"
#include "ops/conversation/turns.h"
