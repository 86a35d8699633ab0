#!/usr/bin/env perl
# Finds bare numbers that spell hooks answer where a walk answer must be named: a return of a number from an
# answering hook (an int On... or CheckRequirement... function). The template arguments of the card
# vocabulary need no such check: their parameters take only names, so the compiler refuses a number there.
#   check_hook_answers.pl FILE|FOLDER...     prints file:line: what for each, fails when any is found (a
#                                            folder: its .h and .cpp files, tests included)
#   check_hook_answers.pl --self-test FILE   passes when exactly the lines marked "// bare" are found
use strict;
use warnings;

# Every finding of one file as [line, what].
sub Findings {
    my ($file) = @_;
    open my $in, '<', $file or die "$file: $!\n";
    my $text = do { local $/; <$in> };
    close $in;
    # Comments and strings keep their line breaks so that line numbers stay true.
    $text =~ s{//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"}{ my $m = $&; $m =~ tr/\n//cd; $m eq '' ? ' ' : $m }gse;
    my @found;
    # An answering hook (an int On... or CheckRequirement... function) answers a named walk result.
    my $hook = '';
    my $line = 0;
    for ( split /\n/, $text, -1 ) {
        ++$line;
        # A function's head (its body opens on the same line) starts a new function; a line at the left
        # margin other than a head ends one.
        if (/^\s*(?:(?:virtual|static|inline)\s+)*([\w:<>*&]+)\s+[*&]?(?:\w+::)?(\w+)\s*\([^;]*\)[\s\w]*\{/) {
            my ( $type, $name ) = ( $1, $2 );
            $hook = ( $type eq 'int' && $name =~ /^(?:On[A-Z]|CheckRequirement)/ ) ? $name : '';
        }
        elsif (/^\S/) {
            $hook = '';
        }
        push @found, [ $line, "bare answer in $hook" ] if $hook ne '' && /\breturn\s+-?\d+\s*;/;
    }
    return sort { $a->[0] <=> $b->[0] } @found;
}

if ( @ARGV == 2 && $ARGV[0] eq '--self-test' ) {
    my $file = $ARGV[1];
    open my $in, '<', $file or die "$file: $!\n";
    my ( %marked, $n );
    while (<$in>) { ++$n; $marked{$n} = 1 if m{// bare\b} }
    close $in;
    my %reported = map { $_->[0] => 1 } Findings($file);
    my @missed = grep { !$reported{$_} } sort { $a <=> $b } keys %marked;
    my @extra  = grep { !$marked{$_} } sort { $a <=> $b } keys %reported;
    print "$file: not found on line $_\n"         for @missed;
    print "$file: found on unmarked line $_\n"     for @extra;
    print "$file: no line is marked\n" unless %marked;
    exit( @missed || @extra || !%marked ? 1 : 0 );
}

die "usage: $0 FILE|FOLDER... | --self-test FILE\n" unless @ARGV;
my @files;
for my $arg (@ARGV) {
    if ( -d $arg ) {
        push @files, sort glob "$arg/*.h $arg/*.cpp";
    }
    else {
        push @files, $arg;
    }
}
my $count = 0;
for my $file (@files) {
    for ( Findings($file) ) {
        print "$file:$_->[0]: $_->[1]\n";
        ++$count;
    }
}
print "$count bare answers where a walk answer belongs\n" if $count;
exit( $count ? 1 : 0 );
