#!/usr/bin/env perl
# Finds bare numbers where the card classes must name a spell type, target type, walk kind, walk answer,
# terrain, gather type, minion class, house mask, mana kind, player match code or sound: in those arguments
# of the spell root and the policy templates, and in the answers of spell hooks.
#   check_card_numbers.pl FILE|FOLDER...     prints file:line: what for each, fails when any is found (a
#                                            folder: its .h and .cpp files, tests included)
#   check_card_numbers.pl --self-test FILE   passes when exactly the lines marked "// bare" are found
use strict;
use warnings;

# Template => positions (from 0) of the arguments that must be named.
my %named = (
    ESpell               => [ 1, 2 ],    # spell type, target type
    TDispel              => [0],         # target types
    TDispelIf            => [0],
    TWrack               => [0],
    TWrackIf             => [0],
    TCmpTT               => [0],
    TDispelAll           => [0],
    TSpIsDestroyableIf   => [0],
    TMakeSpell           => [1],         # target type of the made spell
    TMakeGroupSpell      => [1],
    TCmpST               => [0],         # spell type
    TCountVisible        => [0],
    TTerrainWalk         => [0],         # walk kinds
    TTerrainWalkIf       => [1],
    TAllowEnter          => [0],
    THasWalk             => [0],
    TTerrain             => [ 0, 4, 5 ], # terrain, walk kinds, immunities
    TSquander            => [ 2, 3 ],    # walk answers
    TCheckReq            => [ 2, 3 ],
    TCheckState          => [ 3, 4 ],
    TPave                => [1],         # terrain
    TCheckTerrain        => [0],
    TTempTerrain         => [0],
    TPavesArea           => [ 0, 1 ],    # gather type, terrain
    TPaveArea            => [ 0, 1 ],
    TAppliesToSquares    => [1],         # gather types
    TApplyToSquares      => [1],
    TRandomMove          => [0],
    TCreateRelation      => [2],
    TSquareMother        => [1],
    THiddenSquareMother  => [1],
    TZoneMother          => [1],
    TCheckAdjIter        => [1],
    TMinionHouse         => [1],         # minion classes
    TCheckMinionHouse    => [1],
    THostMinionHouse     => [1],
    TVictimMinionHouse   => [1],
    TAlterDamageZero     => [2],
    TAltersDamageZero    => [2],
    TAlterDamageZeroIf   => [2],
    TCastIterOnSummoning => [0],
    TOnGroupInSquare     => [0],
    TOnSummoning         => [0],
    TTestGroup           => [1],
    TCmpHouse            => [0],         # house masks
    TAlterHouseCost      => [ 0, 1 ],    # house mask, player choice
    THouseMana           => [1],
    TPrimaryMana         => [1],
    THouseManaIf         => [1],
    TPrimaryManaIf       => [1],
    TOneMana             => [1],         # mana kinds
    TGlobeBurst          => [0],
    TGlobe1Mana          => [0],
    TTown2Mana           => [0],
    TCheckStructureWhose => [0],         # player match codes
    TCmpOwner            => [0],
    TConceal             => [0],
    TCreateStructure     => [0],
    TPlaySound           => [1],         # sounds
    TAddHero             => [1],         # minion class
    TFuneral             => [2],
    TApplyCommenceSquares => [1],        # gather type
    TPaveOnMove          => [ 0, 1 ],    # terrains
);
my $templates = join '|', sort keys %named;

# The arguments of the template list opening at $pos (just past '<'), as [start, text] pairs.
sub Arguments {
    my ( $text, $pos ) = @_;
    my ( $depth, $start, @args ) = ( 0, $pos );
    for ( my $i = $pos; $i < length $text; ++$i ) {
        my $c = substr $text, $i, 1;
        if ( $c eq '<' ) { ++$depth }
        elsif ( $c eq '(' ) { ++$depth }
        elsif ( $c eq ')' ) { --$depth }
        elsif ( $c eq '>' ) {
            if ( $depth == 0 ) {
                push @args, [ $start, substr( $text, $start, $i - $start ) ];
                return @args;
            }
            --$depth;
        }
        elsif ( $c eq ',' && $depth == 0 ) {
            push @args, [ $start, substr( $text, $start, $i - $start ) ];
            $start = $i + 1;
        }
    }
    return ();
}

sub LineAt {
    my ( $text, $pos ) = @_;
    return 1 + ( () = substr( $text, 0, $pos ) =~ /\n/g );
}

# Every finding of one file as [line, what].
sub Findings {
    my ($file) = @_;
    open my $in, '<', $file or die "$file: $!\n";
    my $text = do { local $/; <$in> };
    close $in;
    # Comments and strings keep their line breaks so that line numbers stay true.
    $text =~ s{//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"}{ my $m = $&; $m =~ tr/\n//cd; $m eq '' ? ' ' : $m }gse;
    my @found;
    while ( $text =~ /\b($templates)\s*</g ) {
        my ( $name, $open ) = ( $1, pos $text );
        my @args = Arguments( $text, $open );
        for my $at ( @{ $named{$name} } ) {
            next unless $at < @args && $args[$at][1] =~ /^\s*-?(?:0x[0-9a-fA-F]+|\d+)\s*$/;
            my ($lead) = $args[$at][1] =~ /^(\s*)/;
            push @found,
                [ LineAt( $text, $args[$at][0] + length $lead ), "bare number in argument " . ( $at + 1 ) . " of $name" ];
        }
        pos($text) = $open;
    }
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
print "$count bare numbers where a name belongs\n" if $count;
exit( $count ? 1 : 0 );
