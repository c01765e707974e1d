#pragma once
// The exported functions of Tddb32, bound by the printing programs by ordinal (tddb32/Ordinals.h).
// Plain values only; every text is a 256-byte buffer owned by the caller, byte 0 its length.
#include <cstdint>

extern "C" {

void UseDLL(unsigned char* error);
void ExitDLL();
void ViewTable(const unsigned char* name, unsigned char* error);
void AddFldData(const unsigned char* first, const unsigned char* second);
void ClearFldData();
void InitPromptBase();
void InitLedgra(const unsigned char* ignored, const unsigned char* name);
void AppendPromptData();
void CreateIndex(const unsigned char* tag, const unsigned char* name);
int32_t SetIndex();
int32_t GetIndex();
void AppendLBLData(const unsigned char* command);
void InitImport(const unsigned char* name, int32_t expected, int32_t unattended, unsigned char* error);
void SetFirstRecord();
void SetNextRecord();
void GetField(const unsigned char* name, int32_t column, unsigned char* value);
int32_t EOFxBASE();
void PurgePromptBase();
void CloseDataBases();
int32_t RecordCount();
int32_t FieldCount();
int32_t SeekFirst();
int32_t SeekNext();
void SetLedgra(const unsigned char* ignored, const unsigned char* name);

} // extern "C"
