// Shared pieces of the test programs live in this folder.
