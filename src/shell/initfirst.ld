/* The loader runs .init at every start. lld puts it after the code, where touching it would bring the
   last 64 KB of the code into memory; before the code it sits beside the functions the start runs. */
SECTIONS
{
    .init : { KEEP(*(SORT_NONE(.init))) }
}
INSERT BEFORE .text;
