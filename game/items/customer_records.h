#pragma once
// The per-customer records of what each customer received, which the story
// chapters read: general info "<customer><suffix>" holds entries of an item
// name and a count joined by ",", the entries joined by "/" (suffixes
// "_require" and "_requireChat" for what was handed toward the story and chat
// requirements, "_present" and "_presentChat" for presents). The hall writes
// them when it serves or presents, the quest hand-in for what it takes from
// the serving tray.
//
// How it fails: a count part that is no whole number counts again from 0 (one
// log line); a count of 0 or less changes nothing (logged); sums saturate at
// the largest 32-bit count; a receipt for an item the customer's chapters do
// not name is not recorded.
#include <string>

namespace customer_records {

// The entries of a record with the name's count raised by `count`, or the
// name appended with `count` when no entry has it.
std::string RaiseCount(const std::string& list, const std::string& name, int count);

// Adds `count` of `name` to the record "<customer><suffix>" and saves it.
void Add(const std::string& customer, const std::string& name, const std::string& suffix, int count);

// A receipt toward the customer's story (empty key) or chat ("Chat")
// requirements, "_require<key>", under the name the chapters use: a drink
// counts for the chapters' grades of it (both grades when they name both),
// "우울" stands for "우울이" where the chapters ask for it.
void AddReceipt(const std::string& customer, const std::string& itemName, const std::string& key, int count);

}  // namespace customer_records
