/* The settings store's result codes and the name of its location's variable, for callers in C++
 * (Duzorivu.h) and in C (DuzorivuC.h). Valid C89. */
#ifndef STORE_RESULTS_H
#define STORE_RESULTS_H

/* Success. */
#define STORE_GET_OK           5700  /* a record exists for the key and was copied out */
#define STORE_SET_OK           5702  /* written: the new file is in place and flushed */
/* 5703 and 5704 belong to the image page (save failed, no target); the store never returns them. */

/* Failures. The caller's record is untouched after every one of them. */
#define STORE_E_NO_RECORD      5710  /* read: the store holds nothing for this key or record */
#define STORE_E_DAMAGED        5711  /* read: the file is not a valid store document (kept for
                                        support; the next write keeps it aside and starts from
                                        the last good version) */
#define STORE_E_IO             5712  /* a read, write, flush or rename of the file failed */
#define STORE_E_ACCESS_DENIED  5713  /* the file or its folder may not be written (read-only, rights) */
#define STORE_E_INVALID_ARG    5714  /* null record, empty key, a list too long, a float not finite,
                                        a face name without its terminating NUL */
#define STORE_E_INVALID_CHAR   5715  /* a string holds a character XML 1.0 cannot carry (controls
                                        other than tab/LF/CR, lone surrogates, U+FFFE, U+FFFF) */
#define STORE_E_LOCK_TIMEOUT   5716  /* another process held the store's lock for too long */
#define STORE_E_BUSY           5717  /* another program keeps the file open so it cannot be replaced */
#define STORE_E_DISK_FULL      5718  /* the disk has no room for the new file */
#define STORE_E_NO_MEMORY      5719
#define STORE_E_BAD_LOCATION   5720  /* the store's path cannot be determined or is not absolute */
#define STORE_E_INTERNAL       5721  /* an unexpected failure inside the store */
#define STORE_E_TOO_SMALL      5722  /* C interface, reads: a stored key, text or list does not fit
                                        the caller's array (a list's length is still told) */

/* Location: the file named by the environment variable DUZORIVU_STORE (a full path) when it is
   set, otherwise %ProgramData%\Zovoririr\Duzorivu\settings.xml. Read at every call. */
#define DUZORIVU_STORE_ENV L"DUZORIVU_STORE"

#endif
